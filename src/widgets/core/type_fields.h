#pragma once
// The toolkit's (and the render types') entries in the engine's type registry with their copyable fields.

namespace widgets {

void RegisterTypeFields();

}  // namespace widgets
