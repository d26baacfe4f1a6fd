// Small registered classes with one published property of every kind, used to read stored forms
// in tests and in the form-reader fuzz target. Writers and hooks note what they saw in a journal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace fixtures {

// What the writers and hooks saw, in order: "Control1.Caption", "Loaded Control1", ...
std::vector<std::string>& Journal();
void ResetJournal();
// Registers the fixture classes and the "TTestColor" identifiers (tcRed, tcWindow); idempotent.
void RegisterFixtureClasses();

enum TTestKind { tkPlain, tkFancy, tkLoud };
enum TTestOption { toBold, toItalic, toWide };
using TTestOptions = Set<TTestOption>;
using TMeasureEvent = std::function<void(TObject* Sender, int Index, int& Height)>;

constexpr int tcRed = 0x0000FF;
constexpr int tcWindow = static_cast<int>(0xFF000005u);

class TTestFont : public TPersistent {
  ZEST_CLASSINFO(TTestFont)
 public:
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Color() const { return FColor; }
  void SetColor(int Value) { FColor = Value; }
  const AnsiString& Name() const { return FName; }
  void SetName(const AnsiString& Value) { FName = Value; }
  TTestOptions Style() const { return FStyle; }
  void SetStyle(TTestOptions Value) { FStyle = Value; }
  void Assign(TPersistent* Source) override;

 private:
  int FHeight = -11;
  int FColor = 0;
  AnsiString FName = "Sans";
  TTestOptions FStyle;
};

// Binary data "Data": one length byte, then that many bytes (a short stream fails the read).
class TTestBlob : public TPersistent {
  ZEST_CLASSINFO(TTestBlob)
 public:
  const std::string& Bytes() const { return FBytes; }
  void Assign(TPersistent* Source) override;

 protected:
  void DefineProperties(TFiler* Filer) override;

 private:
  std::string FBytes;
};

class TTestControl;

class TTestItem : public TCollectionItem {
  ZEST_CLASSINFO(TTestItem)
 public:
  explicit TTestItem(TCollection* Collection);
  // Caption, height and kind.
  void Assign(TPersistent* Source) override;

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  TTestKind Kind() const { return FKind; }
  void SetKind(TTestKind Value) { FKind = Value; }
  TTestFont* Font() const { return FFont.get(); }
  TTestControl* Buddy() const { return FBuddy; }
  void SetBuddy(TTestControl* Value) { FBuddy = Value; }
  const TNotifyEvent& OnPing() const { return FOnPing; }
  void SetOnPing(TNotifyEvent Value) { FOnPing = std::move(Value); }

 private:
  AnsiString FCaption;
  int FHeight = 20;
  TTestKind FKind = tkPlain;
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  TTestControl* FBuddy = nullptr;
  TNotifyEvent FOnPing;
};

// Notes "Items.Update <count>: <captions>" on every change notice.
class TTestItems : public TOwnedCollection {
  ZEST_CLASSINFO(TTestItems)
 public:
  explicit TTestItems(TPersistent* AOwner) : TOwnedCollection(AOwner, ClassOf<TTestItem>()) {}
  TTestItem* Items(int Index) const { return static_cast<TTestItem*>(GetItem(Index)); }
  int Updates() const { return FUpdates; }

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  int FUpdates = 0;
};

// Loaded raises EInvalidOperation "Loaded failed" when Tag is -1.
class TTestControl : public TComponent {
  ZEST_CLASSINFO(TTestControl)
 public:
  explicit TTestControl(TComponent* AOwner);

  int Left() const { return FLeft; }
  void SetLeft(int Value);
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TTestKind Kind() const { return FKind; }
  void SetKind(TTestKind Value);
  TTestOptions Options() const { return FOptions; }
  void SetOptions(TTestOptions Value);
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  int Color() const { return FColor; }
  void SetColor(int Value);
  std::int64_t Big() const { return FBig; }
  void SetBig(std::int64_t Value) { FBig = Value; }
  std::uint8_t Small() const { return FSmall; }
  void SetSmall(std::uint8_t Value) { FSmall = Value; }
  TTestFont* Font() const { return FFont.get(); }
  TStringList* Lines() const { return FLines.get(); }
  TTestBlob* Blob() const { return FBlob.get(); }
  TTestItems* Items() const { return FItems.get(); }
  TTestControl* Buddy() const { return FBuddy; }
  void SetBuddy(TTestControl* Value);
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent Value);
  const TMeasureEvent& OnMeasure() const { return FOnMeasure; }
  void SetOnMeasure(TMeasureEvent Value) { FOnMeasure = std::move(Value); }

  TComponent* Parent() const { return FParent; }
  bool HasParent() const override { return FParent != nullptr; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override;
  // Like a control's csReadingState: set around the inherited ReadState.
  bool ReadingState() const { return FReadingState; }
  // The reader's Parent() while this component's state was read.
  TComponent* ReaderParent() const { return FReaderParent; }
  // The component state SetCaption saw last.
  TComponentState StateAtCaption() const { return FStateAtCaption; }

 protected:
  void Loaded() override;
  void ReadState(TReader& Reader) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Note(const std::string& what) const;

  int FLeft = 0;
  AnsiString FCaption;
  bool FEnabled = true;
  TTestKind FKind = tkPlain;
  TTestOptions FOptions;
  double FRatio = 0;
  int FColor = 0;
  std::int64_t FBig = 0;
  std::uint8_t FSmall = 0;
  std::unique_ptr<TTestFont> FFont = std::make_unique<TTestFont>();
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  std::unique_ptr<TTestBlob> FBlob = std::make_unique<TTestBlob>();
  std::unique_ptr<TTestItems> FItems;
  TTestControl* FBuddy = nullptr;
  TNotifyEvent FOnClick;
  TMeasureEvent FOnMeasure;
  TComponent* FParent = nullptr;
  bool FReadingState = false;
  TComponent* FReaderParent = nullptr;
  TComponentState FStateAtCaption;
};

// Not registered: found only through TTestRoot's published field of this class.
class TTestHidden : public TTestControl {
  ZEST_CLASSINFO(TTestHidden)
 public:
  using TTestControl::TTestControl;
};

class TTestRoot : public TComponent {
  ZEST_CLASSINFO(TTestRoot)
 public:
  explicit TTestRoot(TComponent* AOwner) : TComponent(AOwner) {}

  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& Value);

  // Published fields.
  TTestControl* Control1 = nullptr;
  TTestControl* Control2 = nullptr;
  TTestHidden* Hidden1 = nullptr;

  // Published methods.
  void Control1Click(TObject* Sender);
  void MeasureRow(TObject* Sender, int Index, int& Height);
  void WrongShape(int Value);

 protected:
  void Loaded() override;

 private:
  AnsiString FCaption;
};

}  // namespace fixtures
