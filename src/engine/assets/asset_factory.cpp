/*
 * Turns a type, a name, payload bytes and metadata into an engine object. CreateAsset picks the
 * branch for the type; atlases and templates parse the payload as JSON, materials and animation
 * clips are built from metadata alone, and others hand the bytes on. The field readers check kind
 * and range before narrowing a value and throw AssetError, so input they refuse ends the call
 * before an object is returned.
 */
#include "engine/assets/asset_factory.h"

#include <limits>

#include "engine/animation/animation_clip.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/data_record.h"
#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/template_model.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/text/bounded_json.h"

namespace engine {
namespace {

// Metadata that is null, a list or a plain value counts as having no fields: optional ones take
// their defaults and required ones are reported missing. The empty object is static because a
// reference to it is returned.
const nlohmann::json& ObjectOrEmpty(const nlohmann::json& metadata) {
  static const nlohmann::json empty = nlohmann::json::object();
  return metadata.is_object() ? metadata : empty;
}

// A nullopt fallback makes the key required. A fallback is returned without a range check, and the
// final cast relies on min and max lying within int32_t.
int32_t IntField(const nlohmann::json& object, const char* key, int64_t min, int64_t max,
                 std::optional<int32_t> fallback) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (fallback) return *fallback;
    throw AssetError(std::string("missing '") + key + "'");
  }
  // A number written as 3.0 is refused here. An unsigned value beyond the int64_t range turns
  // negative when read, and the range check still refuses it as long as min is at least 0, as it
  // is for the callers here.
  if (!it->is_number_integer()) throw AssetError(std::string("'") + key + "' is not an integer");
  const int64_t value = it->get<int64_t>();
  if (value < min || value > max) throw AssetError(std::string("'") + key + "' is out of range");
  return static_cast<int32_t>(value);
}

std::string TextField(const nlohmann::json& object, const char* key, std::optional<std::string> fallback) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (fallback) return *fallback;
    throw AssetError(std::string("missing '") + key + "'");
  }
  if (!it->is_string()) throw AssetError(std::string("'") + key + "' is not a text");
  return it->get<std::string>();
}

// Translates the reader's own exception, so a caller meets malformed JSON as the same AssetError
// as a bad field.
nlohmann::json ParsePayloadJson(const std::vector<uint8_t>& payload) {
  try {
    // A template's tree takes two levels per node ("children", then the node), and field values nest
    // as far as other JSON may.
    return ParseJson(std::span<const uint8_t>(payload), 2 * kMaxTemplateDepth + kMaxJsonDepth);
  } catch (const JsonReadError& e) {
    throw AssetError(std::string("payload: ") + e.what());
  }
}

float FiniteFloat(const nlohmann::json& value) {
  if (!value.is_number()) throw AssetError("material property is not a number");
  const double d = value.get<double>();
  // Compared as double before the cast, since converting a value outside float's range is
  // undefined: 1e39 is a valid double but exceeds the float maximum of about 3.4e38. NaN fails
  // both comparisons and is refused too.
  if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max())) {
    throw AssetError("material property is not a finite float");
  }
  return static_cast<float>(d);
}

// The JSON kind picks the property's type: a string stays text, a list of exactly four numbers
// becomes a vector, and anything else must be a number. A boolean or null therefore ends in
// FiniteFloat's error.
MaterialProperty ParseMaterialProperty(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_array()) {
    if (value.size() != 4) throw AssetError("material vector property needs 4 numbers");
    MaterialVector v{};
    for (size_t i = 0; i < 4; ++i) v[i] = FiniteFloat(value[i]);
    return v;
  }
  return FiniteFloat(value);
}

// All three values are required because nothing here derives them from the payload, which is
// handed over undecoded. A clip of 0 samples is accepted, but not 0 channels or a frequency of 0.
std::shared_ptr<Object> MakeAudio(std::string name, std::vector<uint8_t> payload, const nlohmann::json& meta) {
  const int32_t frequency = IntField(meta, "frequency", 1, 768000, std::nullopt);
  const int32_t channels = IntField(meta, "channels", 1, 32, std::nullopt);
  const int32_t samples = IntField(meta, "samples", 0, std::numeric_limits<int32_t>::max(), std::nullopt);
  return std::make_shared<AudioClip>(std::move(name), samples, frequency, channels, std::move(payload));
}

// Unlike IntField this takes whole and fractional numbers alike, and a missing key is never an
// error.
float NumberField(const nlohmann::json& object, const char* key, double min, double max, float fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) throw AssetError(std::string("'") + key + "' is not a number");
  const double value = it->get<double>();
  if (!(value >= min && value <= max)) throw AssetError(std::string("'") + key + "' is out of range");
  return static_cast<float>(value);
}

std::shared_ptr<Object> MakeAnimationClip(std::string name, const nlohmann::json& meta) {
  const float length = NumberField(meta, "length", 0, 86400, 1);
  const float frameRate = NumberField(meta, "frameRate", 1, 1000, 60);
  const int32_t wrap = IntField(meta, "wrapMode", 0, 8, 0);
  // The range 0 to 8 also lets 3, 5, 6 and 7 through, so the accepted modes are tested one by one
  // before the cast to the enum.
  if (wrap != 0 && wrap != 1 && wrap != 2 && wrap != 4 && wrap != 8) throw AssetError("'wrapMode' is no wrap mode");
  auto clip = std::make_shared<AnimationClip>(std::move(name), length, frameRate);
  clip->wrapMode = static_cast<WrapMode>(wrap);
  return clip;
}

std::shared_ptr<Object> MakeMaterial(std::string name, const nlohmann::json& meta) {
  // Each material gets a shader object of its own, made from the required name; nothing is looked
  // up or shared here.
  auto shader = std::make_shared<Shader>(TextField(meta, "shader", std::nullopt));
  const int32_t queue = IntField(meta, "renderQueue", 0, 5000, 2000);
  auto material = std::make_shared<Material>(std::move(name), std::move(shader), queue);
  if (auto props = meta.find("properties"); props != meta.end()) {
    if (!props->is_object()) throw AssetError("material 'properties' is not an object");
    // One bad property throws out of the loop, and the partly filled material is discarded with
    // it.
    for (const auto& [key, value] : props->items()) material->SetProperty(key, ParseMaterialProperty(value));
  }
  return material;
}

std::shared_ptr<Object> MakeFont(std::string name, std::vector<uint8_t> payload, const nlohmann::json& meta) {
  const int32_t size = IntField(meta, "fontSize", 1, 4096, 16);
  // Falls back to the size just read, so metadata with only a fontSize of 24 gives a line height
  // of 24 as well.
  const int32_t lineHeight = IntField(meta, "lineHeight", 1, 8192, size);
  return std::make_shared<Font>(std::move(name), size, lineHeight, std::move(payload));
}

std::shared_ptr<Object> MakeAtlas(std::string name, const std::vector<uint8_t>& payload) {
  const auto json = ParsePayloadJson(payload);
  if (!json.is_object()) throw AssetError("atlas is not an object");
  std::string texture = TextField(json, "texture", std::nullopt);
  std::vector<SpriteRect> sprites;
  auto list = json.find("sprites");
  // An empty list is accepted and gives an atlas without sprites; a missing one is an error.
  if (list == json.end() || !list->is_array()) throw AssetError("atlas has no sprite list");
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  for (const auto& s : *list) {
    if (!s.is_object()) throw AssetError("atlas sprite is not an object");
    SpriteRect rect;
    rect.name = TextField(s, "name", std::nullopt);
    rect.x = IntField(s, "x", 0, kMax, std::nullopt);
    rect.y = IntField(s, "y", 0, kMax, std::nullopt);
    rect.width = IntField(s, "width", 0, kMax, std::nullopt);
    rect.height = IntField(s, "height", 0, kMax, std::nullopt);
    if (auto border = s.find("border"); border != s.end()) {
      if (!border->is_array() || border->size() != 4) throw AssetError("atlas sprite border needs 4 numbers");
      // The list's order is left, bottom, right, top, so [1, 2, 3, 4] sets borderBottom to 2 and
      // borderTop to 4. Without a border the rectangle keeps its initial values.
      int32_t* sides[] = {&rect.borderLeft, &rect.borderBottom, &rect.borderRight, &rect.borderTop};
      for (size_t i = 0; i < 4; ++i) {
        const auto& v = (*border)[i];
        // The kind is tested first, so a text or a fraction is refused before the comparisons with
        // numbers.
        if (!v.is_number_integer() || v < 0 || v > kMax) throw AssetError("atlas sprite border out of range");
        *sides[i] = v.get<int32_t>();
      }
    }
    sprites.push_back(std::move(rect));
  }
  return std::make_shared<SpriteAtlas>(std::move(name), std::move(texture), std::move(sprites));
}

}  // namespace

std::shared_ptr<Object> CreateAsset(AssetType type, std::string name, std::vector<uint8_t> payload,
                                    const nlohmann::json& metadata) {
  // Bound to the caller's metadata or to the static empty object, so the branches below can look
  // up fields without checking its kind.
  const auto& meta = ObjectOrEmpty(metadata);
  switch (type) {
    case AssetType::Text:
      return std::make_shared<TextAsset>(std::move(name), std::move(payload));
    case AssetType::Texture:
      return Texture2D::FromEncoded(std::move(name), std::move(payload));
    case AssetType::AudioClip:
      return MakeAudio(std::move(name), std::move(payload), meta);
    case AssetType::Shader: {
      // Without a 'shader' field the shader takes the asset's own name. The payload plays no part
      // in this branch.
      std::string shaderName = TextField(meta, "shader", name);
      return std::make_shared<Shader>(std::move(shaderName));
    }
    case AssetType::Material:
      return MakeMaterial(std::move(name), meta);
    case AssetType::Font:
      return MakeFont(std::move(name), std::move(payload), meta);
    case AssetType::Atlas:
      return MakeAtlas(std::move(name), payload);
    case AssetType::Template:
      return std::make_shared<TemplateAsset>(std::move(name), ParseTemplateNode(ParsePayloadJson(payload)));
    case AssetType::Data:
      // A payload takes precedence over metadata. With an empty payload the metadata is the
      // record, and with no usable metadata either, the record is an empty object.
      return std::make_shared<DataRecord>(std::move(name), payload.empty() ? meta : ParsePayloadJson(payload));
    case AssetType::AnimationClip:
      return MakeAnimationClip(std::move(name), meta);
  }
  // Reached when the value matches none of the cases, such as a number cast to the enum. Leaving
  // out a default label lets compilers warn when a new type has no case.
  throw AssetError("unknown asset type");
}

}  // namespace engine
