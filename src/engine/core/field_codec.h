#pragma once
// How a component's value field reads and writes its template JSON. Numbers, booleans, texts and enums
// (as their integer values) are plain JSON; vectors are [x, y(, z)], quaternions [x, y, z, w], colours
// [r, g, b(, a)], rectangles [x, y, width, height], optional values null when empty, and lists arrays of
// their elements. A value of the wrong kind throws nlohmann::json::exception.

#include <array>
#include <optional>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

template <typename V, typename Enable = void>
struct FieldCodec {
  static nlohmann::json ToJson(const V& value) { return nlohmann::json(value); }
  static V FromJson(const nlohmann::json& json) { return json.get<V>(); }
};

// Enums travel as their underlying integers; a template names them by number.
template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static nlohmann::json ToJson(E value) { return static_cast<std::underlying_type_t<E>>(value); }
  static E FromJson(const nlohmann::json& json) { return static_cast<E>(json.get<std::underlying_type_t<E>>()); }
};

namespace field_codec_detail {
// Reads `count` floats of an array; the optional trailing ones keep their defaults when missing.
template <size_t N>
std::array<float, N> Floats(const nlohmann::json& json, size_t required, std::array<float, N> values) {
  if (!json.is_array() || json.size() < required || json.size() > N) {
    throw nlohmann::json::type_error::create(302, "expected an array of " + std::to_string(required) +
                                                      (required == N ? "" : " to " + std::to_string(N)) + " numbers",
                                             &json);
  }
  for (size_t i = 0; i < json.size(); ++i) values[i] = json[i].get<float>();
  return values;
}
}  // namespace field_codec_detail

template <>
struct FieldCodec<Vector2> {
  static nlohmann::json ToJson(Vector2 v) { return {v.x, v.y}; }
  static Vector2 FromJson(const nlohmann::json& j) {
    const auto f = field_codec_detail::Floats<2>(j, 2, {0, 0});
    return {f[0], f[1]};
  }
};

template <>
struct FieldCodec<Vector3> {
  static nlohmann::json ToJson(Vector3 v) { return {v.x, v.y, v.z}; }
  // A two-number form leaves z at 0.
  static Vector3 FromJson(const nlohmann::json& j) {
    const auto f = field_codec_detail::Floats<3>(j, 2, {0, 0, 0});
    return {f[0], f[1], f[2]};
  }
};

template <>
struct FieldCodec<Quaternion> {
  static nlohmann::json ToJson(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
  static Quaternion FromJson(const nlohmann::json& j) {
    const auto f = field_codec_detail::Floats<4>(j, 4, {0, 0, 0, 1});
    return {f[0], f[1], f[2], f[3]};
  }
};

template <>
struct FieldCodec<Color> {
  static nlohmann::json ToJson(Color c) { return {c.r, c.g, c.b, c.a}; }
  // A three-number form is opaque.
  static Color FromJson(const nlohmann::json& j) {
    const auto f = field_codec_detail::Floats<4>(j, 3, {0, 0, 0, 1});
    return {f[0], f[1], f[2], f[3]};
  }
};

template <>
struct FieldCodec<Rect> {
  static nlohmann::json ToJson(Rect r) { return {r.x, r.y, r.width, r.height}; }
  static Rect FromJson(const nlohmann::json& j) {
    const auto f = field_codec_detail::Floats<4>(j, 4, {0, 0, 0, 0});
    return {f[0], f[1], f[2], f[3]};
  }
};

template <size_t N>
struct FieldCodec<std::array<float, N>> {
  static nlohmann::json ToJson(const std::array<float, N>& a) { return nlohmann::json(a); }
  static std::array<float, N> FromJson(const nlohmann::json& j) { return field_codec_detail::Floats<N>(j, N, {}); }
};

template <typename V>
struct FieldCodec<std::optional<V>> {
  static nlohmann::json ToJson(const std::optional<V>& value) {
    return value ? FieldCodec<V>::ToJson(*value) : nlohmann::json(nullptr);
  }
  static std::optional<V> FromJson(const nlohmann::json& json) {
    if (json.is_null()) return std::nullopt;
    return FieldCodec<V>::FromJson(json);
  }
};

template <typename V>
struct FieldCodec<std::vector<V>> {
  static nlohmann::json ToJson(const std::vector<V>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& v : values) array.push_back(FieldCodec<V>::ToJson(v));
    return array;
  }
  static std::vector<V> FromJson(const nlohmann::json& json) {
    if (!json.is_array()) throw nlohmann::json::type_error::create(302, "expected an array", &json);
    std::vector<V> values;
    values.reserve(json.size());
    for (const auto& item : json) values.push_back(FieldCodec<V>::FromJson(item));
    return values;
  }
};

}  // namespace engine
