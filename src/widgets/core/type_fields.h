#pragma once
// The toolkit's component types in the engine's type registry with their editor-set fields, one family
// per folder (anchored rectangles, sprites, text, controls, scroll views, layout, tweens, input).

namespace widgets {

void RegisterTypeFields();

void RegisterCoreTypeFields();
void RegisterSpriteTypeFields();
void RegisterTextTypeFields();
void RegisterControlTypeFields();
void RegisterScrollTypeFields();
void RegisterLayoutTypeFields();
void RegisterTweenTypeFields();
void RegisterInputTypeFields();

}  // namespace widgets
