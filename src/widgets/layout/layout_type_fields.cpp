// The layout family's entries in the type registry: grids, tables and anchors.

#include "engine/core/component_fields.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "widgets/core/type_fields.h"
#include "widgets/layout/anchor.h"
#include "widgets/layout/grid.h"
#include "widgets/layout/table.h"

namespace widgets {

using engine::TypeRegistry;
using engine::ReferenceField;
using engine::ValueField;

// Pairs each type name and field name with a member pointer in the shared registry. The type names
// repeat the strings that the classes return from TypeName, so keep the two in step.
void RegisterLayoutTypeFields() {
  auto& registry = TypeRegistry::Instance();
  // The run-time members repositionNow and onReposition are not described; Start lays the grid out
  // without them.
  registry.Register(TypeRegistry::Describe<Grid>(
      "GlivGrid", {ValueField("arrangement", &Grid::arrangement), ValueField("sorting", &Grid::sorting),
                   ValueField("pivot", &Grid::pivot), ValueField("maxPerLine", &Grid::maxPerLine),
                   ValueField("cellWidth", &Grid::cellWidth), ValueField("cellHeight", &Grid::cellHeight),
                   ValueField("hideInactive", &Grid::hideInactive)}));
  registry.Register(TypeRegistry::Describe<Table>(
      "GlivTable", {ValueField("columns", &Table::columns), ValueField("direction", &Table::direction),
                    ValueField("sorting", &Table::sorting), ValueField("padding", &Table::padding),
                    ValueField("hideInactive", &Table::hideInactive)}));
  // The camera and the container are shared pointers to other objects and go in as reference
  // fields, while the side, the flag and the offsets are plain values. The private placed_ is
  // run-time state and is not listed.
  registry.Register(TypeRegistry::Describe<Anchor>(
      "GlivAnchor", {ReferenceField("uiCamera", &Anchor::uiCamera), ReferenceField("container", &Anchor::container),
                     ValueField("side", &Anchor::side), ValueField("runOnlyOnce", &Anchor::runOnlyOnce),
                     ValueField("relativeOffset", &Anchor::relativeOffset),
                     ValueField("pixelOffset", &Anchor::pixelOffset)}));
}

}  // namespace widgets
