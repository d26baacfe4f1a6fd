/*
 * Provides the default behaviour at the root of the class hierarchy, chiefly assignment between
 * persistent objects. Assign hands the work to the source's AssignTo, so either side can supply
 * the conversion. When neither does, the base AssignTo makes the destination raise EConvertError
 * naming both classes.
 */
#include "vcl/Classes.h"

const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TObject>("TObject");
  return info;
}

void TObject::Dispatch(void* Message) {
  DefaultHandler(Message);
}

void TObject::DefaultHandler(void*) {}

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info = TClassBuilder<TPersistent, TObject>("TPersistent");
  return info;
}

// A reader may still hold this object for a deferred event or reference.
TPersistent::~TPersistent() {
  TReader::ForgetObject(this);
}

void TPersistent::Assign(TPersistent* Source) {
  // Relies on AssignError raising, as the next line would use the null pointer.
  if (!Source) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) {
  Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
  RaiseFmt<EConvertError>(SAssignError, Source ? Source->ClassName() : AnsiString("nil"),
                          ClassName());
}

void TPersistent::DefineProperties(TFiler*) {}

TPersistent* TPersistent::GetOwner() const {
  return nullptr;
}

AnsiString TPersistent::GetNamePath() const {
  return ClassName();
}
