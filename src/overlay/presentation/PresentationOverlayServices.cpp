/*
 * Defines the services bundle's constructor, moves and destructor out of line, in a file where the
 * monitor, catcher and watch classes are complete.
 */
#include "overlay/presentation/PresentationOverlayServices.h"

#include "platform/display/CompositingWatch.h"
#include "platform/display/PointerCatchWindow.h"
#include "platform/input/GlobalKeyMonitor.h"
#include "platform/input/GlobalPointerMonitor.h"

// The unique_ptr members can only be destroyed or moved over where their types are complete, and
// the header merely declares them.
PresentationOverlayServices::PresentationOverlayServices() = default;
PresentationOverlayServices::PresentationOverlayServices(PresentationOverlayServices&&) noexcept = default;
PresentationOverlayServices& PresentationOverlayServices::operator=(PresentationOverlayServices&&) noexcept = default;
PresentationOverlayServices::~PresentationOverlayServices() = default;
