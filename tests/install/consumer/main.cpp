// A program outside the source tree: a plain form with a TZestListBox of two rows, shown and
// painted, then checked through the list box window itself. Exits 0 when all checks hold.
// It starts nothing itself: the platform starts on its first window call, on the host its
// surroundings ask for (headless under the test).
#include <control/ZestListBox.h>
#include <vcl/Forms.h>
#include <win32/Win32.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr TColor kEvenRow = static_cast<TColor>(RGB(200, 40, 160));

int failures = 0;

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "zest_consumer: FAILED: %s\n", what);
    ++failures;
  }
}

std::string RowText(HWND list, int row) {
  char text[64] = {};
  const LRESULT length =
      SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
  return length < 0 ? std::string() : std::string(text, static_cast<size_t>(length));
}

// The manifest embedded by zest_embed_resources from the installed package.
std::string_view EmbeddedManifest() {
  HRSRC info = FindResourceA(nullptr, MAKEINTRESOURCEA(1), RT_MANIFEST);
  if (info == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(nullptr, info)));
  return bytes == nullptr ? std::string_view()
                          : std::string_view(bytes, SizeofResource(nullptr, info));
}

TForm* MainForm = nullptr;

int ConsumerMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(MainForm);
    MainForm->SetClientWidth(200);
    MainForm->SetClientHeight(120);

    auto* list = new TZestListBox(MainForm);
    list->SetParent(MainForm);
    list->SetBounds(0, 0, 200, 120);
    list->SetShowHeader(false);
    list->SetItemColor1(kEvenRow);
    TLZestItems* items = list->ZestItems();
    items->BeginUpdate();
    items->Add()->SetCaption("Apples");
    items->Add()->SetCaption("Pears");
    items->EndUpdate();

    MainForm->Show();
    Application->ProcessMessages();

    const HWND window = list->Handle();
    Check(list->Items()->Count() == 2, "the list box strings mirror the two items");
    Check(SendMessageA(window, LB_GETCOUNT, 0, 0) == 2, "the list box window has two rows");
    Check(RowText(window, 0) == "Apples" && RowText(window, 1) == "Pears",
          "the rows carry the item captions");
    const HDC dc = GetDC(window);
    Check(GetPixel(dc, 1, 1) == static_cast<COLORREF>(kEvenRow),
          "the first row is painted in ItemColor1");
    ReleaseDC(window, dc);
    Check(ManifestRequestsCommonControls6(EmbeddedManifest()),
          "the embedded manifest is found and asks for common controls 6");
  } catch (Exception& e) {
    std::fprintf(stderr, "zest_consumer: exception: %s\n", e.Message().c_str());
    return 1;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  return RunWinMain(ConsumerMain, argc, argv);
}
