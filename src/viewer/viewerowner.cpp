#include "viewerowner.h"

// The reports are optional: an owner overrides the ones it handles.

void ViewerOwner::HotSpotTargetClick(const QString&, const QString&, bool&) {}

void ViewerOwner::HotSpotTargetCovered(const QString&, const QString&) {}

void ViewerOwner::ObjectClick(const ObjectClickInfo&) {}

void ViewerOwner::ImageClick(const ImageClickInfo&) {}

void ViewerOwner::MouseMove(const QPoint&) {}

void ViewerOwner::KeyDown(int&, Qt::KeyboardModifiers) {}

void ViewerOwner::Processing(bool) {}
