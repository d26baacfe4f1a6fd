// The demonstration window doing the work that the comparison script times in the Qt peer, in
// the same order, printed as one JSON object with the peer's keys (plus our own
// `set_caption_big_ms`). Runs headless; exits 1 when its own checks of the rows fail.
//
//   peer_work [--reps=N] [--items=100000] [--big=1000000]
//
// Rows repeat the demonstration's five rows (heights 70, 38, 22 growing to 54, 42, 58, each
// with its picture) under the captions "Item N", as the peer's rows do.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "app/Unit1.h"
#include "host/headless/HeadlessHost.h"
#include "win32/user/Input.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long ProcStatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
  return -1;
}

// The process's CPU time so far, user and kernel apart, and its page faults: on a loaded machine
// the wall-clock times above move with the other programs, these do not.
struct Usage {
  double userMs = 0, systemMs = 0;
  long faults = 0;
};

Usage UsageNow() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return {ms(r.ru_utime), ms(r.ru_stime), r.ru_minflt + r.ru_majflt};
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One of the demonstration's rows, as every n-th row repeats it.
struct Kind {
  TPicture picture, exPicture;
  AnsiString exText;
  int height = 0, exHeight = 0;
};

struct Options {
  int reps = 9;
  int items = 100000;
  int big = 1000000;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a(argv[i]);
    auto value = [&](const char* prefix) { return std::atoi(a.c_str() + std::strlen(prefix)); };
    if (a.rfind("--reps=", 0) == 0) o.reps = std::max(1, value("--reps="));
    if (a.rfind("--items=", 0) == 0) o.items = std::max(1, value("--items="));
    if (a.rfind("--big=", 0) == 0) o.big = std::max(10, value("--big="));
  }
  return o;
}

class Work {
 public:
  explicit Work(const Options& o) : o_(o) {}

  int Run() {
    Application->Initialize();
    Application->CreateForm(Form1);
    list_ = Form1->ZestListBox1;
    TLZestItems* items = list_->ZestItems();
    for (int i = 0; i < items->Count(); ++i) {
      Kind& k = *kinds_.emplace_back(std::make_unique<Kind>());
      TLZestItem* item = items->Items(i);
      k.picture.Assign(item->Picture());
      if (item->ExPicture()->Graphic()) k.exPicture.Assign(item->ExPicture());
      k.exText = item->ExText();
      k.height = item->Height();
      k.exHeight = item->ExHeight();
    }
    const auto tShow = Clock::now();
    Form1->Show();
    win32::user::RunUntilIdle();
    Number("first_show_paint_ms", MsSince(tShow));
    Number("rss_window_kb", static_cast<double>(ProcStatusKb("VmRSS:")));
    ExpectRows(0, {70, 38, 22, 42, 58}, "initial");

    // The whole window repainted, third row selected and expanded.
    Painted([&] { list_->SetItemIndex(2); });
    ExpectRows(0, {70, 38, 54, 42, 58}, "third row selected");
    std::vector<double> repaint;
    for (int i = 0; i < std::max(o_.reps, 21); ++i)
      repaint.push_back(Painted([&] {
        RedrawWindow(Form1->Handle(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      }));
    Record("full_repaint_ms", repaint);

    // Rows added in one bracket, then the first layout and paint.
    std::vector<double> add, layout, total;
    for (int i = 0; i < o_.reps; ++i) {
      Painted([&] { items->Clear(); });
      const auto t0 = Clock::now();
      AddRows(o_.items);
      add.push_back(MsSince(t0));
      layout.push_back(Painted([] {}));
      total.push_back(MsSince(t0));
    }
    Record("add_items_ms", add);
    Record("add_items_first_layout_paint_ms", layout);
    Record("add_items_total_ms", total);
    if (list_->Items()->Count() != o_.items) Fail("add: wrong row count");

    // Selection changes in the big list; rows c, e, p are adjacent, e grows.
    Painted([&] { items->Clear(); });
    const Usage before = UsageNow();
    const auto tFill = Clock::now();
    AddRows(o_.big);
    Painted([] {});
    Number("fill_big_ms", MsSince(tFill));
    const Usage after = UsageNow();
    Number("fill_big_user_ms", after.userMs - before.userMs);
    Number("fill_big_system_ms", after.systemMs - before.systemMs);
    Number("fill_big_faults", static_cast<double>(after.faults - before.faults));
    Number("rss_big_kb", static_cast<double>(ProcStatusKb("VmRSS:")));
    Number("hwm_big_kb", static_cast<double>(ProcStatusKb("VmHWM:")));
    const int c = (o_.big / 2) / 5 * 5 + 1, e = c + 1, p = c + 2;
    Painted([&] {
      list_->SetItemIndex(c);
      list_->SetTopIndex(c);
    });
    ExpectRows(c, {38, 22, 42}, "big list, before expand");
    std::vector<double> expand, collapse, plain;
    for (int i = 0; i < o_.reps; ++i) {
      expand.push_back(Painted([&] { list_->SetItemIndex(e); }));
      if (i == 0) ExpectRows(c, {38, 54, 42}, "big list, expanded");
      collapse.push_back(Painted([&] { list_->SetItemIndex(c); }));
      if (i == 0) ExpectRows(c, {38, 22, 42}, "big list, collapsed");
      plain.push_back(Painted([&] { list_->SetItemIndex(p); }));
      plain.push_back(Painted([&] { list_->SetItemIndex(c); }));
    }
    Record("select_expand_big_ms", expand);
    Record("select_collapse_big_ms", collapse);
    Record("select_plain_big_ms", plain);

    // One caption changed outside a bracket: the whole list is rebuilt, then painted. Five
    // samples at most: the first also pays for the memory the rebuild takes anew.
    std::vector<double> caption;
    const Usage beforeCaption = UsageNow();
    for (int i = 0; i < std::min(o_.reps, 5); ++i)
      caption.push_back(Painted([&] {
        items->Items(c)->SetCaption("Item " + std::to_string(c) + (i % 2 ? "" : " changed"));
      }));
    Record("set_caption_big_ms", caption);
    const Usage afterCaption = UsageNow();
    Number("set_caption_big_cpu_ms", (afterCaption.userMs + afterCaption.systemMs -
                                      beforeCaption.userMs - beforeCaption.systemMs) /
                                         static_cast<double>(caption.size()));
    if (list_->Items()->Count() != o_.big) Fail("set caption: wrong row count");
    Number("peak_rss_kb", static_cast<double>(ProcStatusKb("VmHWM:")));

    // The same fill again in this process, into memory it has had: the first fill above paid
    // for fresh pages, this one shows what remains without them.
    Painted([&] { items->Clear(); });
    const Usage beforeWarm = UsageNow();
    const auto tWarm = Clock::now();
    AddRows(o_.big);
    Painted([] {});
    Number("fill_big_warm_ms", MsSince(tWarm));
    const Usage afterWarm = UsageNow();
    Number("fill_big_warm_user_ms", afterWarm.userMs - beforeWarm.userMs);
    Number("fill_big_warm_system_ms", afterWarm.systemMs - beforeWarm.systemMs);
    Number("fill_big_warm_faults", static_cast<double>(afterWarm.faults - beforeWarm.faults));

    std::printf("{\n  \"peer\": \"ours\",\n  \"reps\": %d,\n  \"items\": %d,\n  \"big\": %d,\n",
                o_.reps, o_.items, o_.big);
    for (const auto& [key, value] : numbers_) std::printf("  \"%s\": %.3f,\n", key.c_str(), value);
    std::printf("  \"checks\": ");
    if (failures_.empty()) {
      std::printf("\"ok\"\n}\n");
    } else {
      std::printf("[");
      for (std::size_t i = 0; i < failures_.size(); ++i)
        std::printf("%s\"%s\"", i ? ", " : "", failures_[i].c_str());
      std::printf("]\n}\n");
    }
    return failures_.empty() ? 0 : 1;
  }

 private:
  // Runs `action`, then the messages and the paints it caused.
  static double Painted(const std::function<void()>& action) {
    const auto t0 = Clock::now();
    action();
    win32::user::RunUntilIdle();
    return MsSince(t0);
  }

  void AddRows(int n) {
    TLZestItems* items = list_->ZestItems();
    const int k = static_cast<int>(kinds_.size());
    items->BeginUpdate();
    for (int i = 0; i < n; ++i) {
      const Kind& kind = *kinds_[static_cast<std::size_t>(i % k)];
      TLZestItem* item = items->Add();
      item->SetCaption("Item " + std::to_string(i));
      item->SetPicture(const_cast<TPicture*>(&kind.picture));
      item->SetHeight(kind.height);
      item->SetExHeight(kind.exHeight);
      if (kind.exPicture.Graphic()) {
        item->SetExPicture(const_cast<TPicture*>(&kind.exPicture));
        item->SetExText(kind.exText);
      }
    }
    items->EndUpdate();
  }

  // Rows first.. have the given heights and follow each other without gap or overlap.
  void ExpectRows(int first, std::initializer_list<int> heights, const char* when) {
    int row = first;
    int top = list_->ItemRect(first).Top;
    for (int h : heights) {
      const TRect r = list_->ItemRect(row);
      if (r.Bottom - r.Top != h || r.Top != top) {
        std::ostringstream s;
        s << when << ": row " << row << " at y=" << r.Top << " h=" << r.Bottom - r.Top
          << ", expected y=" << top << " h=" << h;
        Fail(s.str());
      }
      top += h;
      ++row;
    }
  }

  void Record(const std::string& key, const std::vector<double>& v) { Number(key, Median(v)); }
  void Number(const std::string& key, double value) { numbers_[key] = value; }
  void Fail(const std::string& what) { failures_.push_back(what); }

  Options o_;
  TZestListBox* list_ = nullptr;
  std::vector<std::unique_ptr<Kind>> kinds_;
  std::map<std::string, double> numbers_;
  std::vector<std::string> failures_;
};

}  // namespace

int main(int argc, char** argv) {
  const Options options = ParseArgs(argc, argv);
  int status = 0;
  {
    win32::headless::HeadlessDesktop desktop;
    try {
      status = Work(options).Run();
    } catch (Exception& e) {
      std::fprintf(stderr, "peer_work: %s\n", e.Message().c_str());
      status = 1;
    }
    DoneApplication();
  }
  return status;
}
