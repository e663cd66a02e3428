// The input family's entries in the type registry: the UI's event camera, and event listeners, whose
// slots are set in code (a template only places them).

#include "engine/core/type_registry.h"
#include "widgets/core/type_fields.h"
#include "widgets/input/event_camera.h"
#include "widgets/input/event_listener.h"

namespace widgets {

using engine::TypeRegistry;
using engine::ValueField;

void RegisterInputTypeFields() {
  auto& registry = TypeRegistry::Instance();
  registry.Register(TypeRegistry::Describe<EventCamera>(
      "GlivCamera",
      {ValueField("eventReceiverMask", &EventCamera::eventReceiverMask), ValueField("useMouse", &EventCamera::useMouse),
       ValueField("useTouch", &EventCamera::useTouch), ValueField("mouseDragThreshold", &EventCamera::mouseDragThreshold),
       ValueField("mouseClickThreshold", &EventCamera::mouseClickThreshold),
       ValueField("touchDragThreshold", &EventCamera::touchDragThreshold),
       ValueField("touchClickThreshold", &EventCamera::touchClickThreshold),
       ValueField("tooltipDelay", &EventCamera::tooltipDelay)}));
  registry.Register(TypeRegistry::Describe<EventListener>("GlivEventListener"));
}

}  // namespace widgets
