// A TZestListBox made in code on a plain form: a few rows with pictures drawn here, one that
// grows when selected, a skin drawn here, and the header band. It starts with the second row
// selected, so the expanded row on its skin shows at once.
//
//   control_demo         a real window when there is a display (ZEST_HEADLESS=1: none)
#include <memory>

#include "control/ZestListBox.h"
#include "vcl/Forms.h"

namespace {

// A square picture: a framed coloured tile on a pale ground.
std::unique_ptr<TBitmap> MakePicture(int size, TColor fill) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetSize(size, size);
  TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(static_cast<TColor>(RGB(230, 238, 247)));
  canvas->FillRect(Rect(0, 0, size, size));
  canvas->Brush()->SetColor(fill);
  canvas->FillRect(Rect(3, 3, size - 3, size - 3));
  canvas->Brush()->SetColor(static_cast<TColor>(RGB(60, 80, 110)));
  canvas->FrameRect(Rect(2, 2, size - 2, size - 2));
  return bitmap;
}

// A 17 x 20 skin: a grey-blue outline, a pale upper half and a blue lower half.
std::unique_ptr<TBitmap> MakeSkin() {
  auto skin = std::make_unique<TBitmap>();
  skin->SetSize(17, 20);
  TCanvas* canvas = skin->Canvas();
  for (int y = 0; y < 20; ++y) {
    const TColor row =
        y < 10 ? static_cast<TColor>(RGB(229 - 4 * y, 236 - 2 * y, 242 - y))
               : static_cast<TColor>(RGB(133 + 4 * (y - 10), 181 + 3 * (y - 10), 228 + (y - 10)));
    canvas->Brush()->SetColor(row);
    canvas->FillRect(Rect(0, y, 17, y + 1));
  }
  canvas->Brush()->SetColor(static_cast<TColor>(RGB(117, 143, 155)));
  canvas->FrameRect(Rect(0, 0, 17, 20));
  return skin;
}

// Puts the list on a plain form (one without a stored form of its own).
void BuildDemo(TForm* form) {
  form->SetCaption("Zest control demo");
  form->SetBounds(120, 90, 100, 100);
  form->SetClientWidth(300);
  form->SetClientHeight(260);

  auto* list = new TZestListBox(form);
  list->SetName("List");
  list->SetParent(form);
  list->SetBounds(8, 8, 284, 244);
  list->SetHeader("Header band");
  list->SetHeaderAlignment(taCenter);
  list->SetColor(static_cast<TColor>(RGB(240, 245, 251)));
  list->SetItemColor1(static_cast<TColor>(RGB(224, 235, 243)));
  list->SetItemColor2(static_cast<TColor>(RGB(247, 250, 253)));
  list->SetItemMargin(3);
  list->SetItemBitmap(MakeSkin().get());

  struct Row {
    const char* caption;
    int picture;
    int height;
    int exHeight;
    const char* exText;
  };
  constexpr Row rows[] = {
      {"First row", 24, 30, 30, ""},
      {"Second row grows", 16, 22, 54, "Extended text under the caption, on two lines."},
      {"Third row", 32, 38, 38, ""},
      {"Fourth row", 20, 26, 26, ""},
  };
  const TColor fills[] = {
      static_cast<TColor>(RGB(70, 130, 200)), static_cast<TColor>(RGB(220, 90, 60)),
      static_cast<TColor>(RGB(90, 170, 90)), static_cast<TColor>(RGB(200, 170, 50))};
  TLZestItems* items = list->ZestItems();
  items->BeginUpdate();
  for (int i = 0; i < 4; ++i) {
    TLZestItem* item = items->Add();
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(MakePicture(rows[i].picture, fills[i]).get());
    item->SetPicture(picture.get());
    item->SetCaption(rows[i].caption);
    item->SetExText(rows[i].exText);
    item->SetHeight(rows[i].height);
    item->SetExHeight(rows[i].exHeight);
    if (rows[i].height != rows[i].exHeight) {
      picture->SetGraphic(MakePicture(48, fills[i]).get());
      item->SetExPicture(picture.get());
    }
  }
  items->EndUpdate();
  list->SetItemIndex(1);
}

TForm* ControlDemo = nullptr;

int DemoMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    Application->Initialize();
    Application->CreateForm(ControlDemo);
    BuildDemo(ControlDemo);
    Application->Run();
  } catch (Exception& e) {
    Application->ShowException(&e);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunWinMain(DemoMain, argc, argv);
}
