#pragma once

#include "engine/math/Color.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Further types for the preference store, which itself holds only integers, floats and strings.
///
/// An array is Base64 of a type byte and its little-endian components; a single vector, rotation or colour is a float
/// array. What is malformed or of another type reads as an empty array, or as all zeros. A getter's `defaultValue`
/// (for arrays, `defaultSize` copies of it) is answered only when the key is absent.
namespace tolvane::Vexo_PreferencesX {

using Key = std::string_view;

/// Stored as 1 or 0; only 1 reads as true.
void SetBool(Key key, bool value);
bool GetBool(Key key, bool defaultValue = false);

/// Stored as two integers, under the key with "_lowBits" and "_highBits".
void SetLong(Key key, std::int64_t value);
std::int64_t GetLong(Key key, std::int64_t defaultValue = 0);

void SetVector2(Key key, const Vec2& value);
void SetVector3(Key key, const Vec3& value);
void SetQuaternion(Key key, const Quat& value);
void SetColor(Key key, const Color& value);
Vec2 GetVector2(Key key, const Vec2& defaultValue = {});
Vec3 GetVector3(Key key, const Vec3& defaultValue = {});
/// What is malformed reads as the identity, since zeros are no rotation.
Quat GetQuaternion(Key key, const Quat& defaultValue = math::Identity);
Color GetColor(Key key, const Color& defaultValue = Color::Clear);

void SetIntArray(Key key, std::span<const int> values);
void SetFloatArray(Key key, std::span<const float> values);
void SetVector2Array(Key key, std::span<const Vec2> values);
void SetVector3Array(Key key, std::span<const Vec3> values);
void SetQuaternionArray(Key key, std::span<const Quat> values);
void SetColorArray(Key key, std::span<const Color> values);
void SetBoolArray(Key key, const std::vector<bool>& values);
/// False, and nothing is stored, when a string is longer than 255 characters.
bool SetStringArray(Key key, std::span<const std::string> values);

std::vector<int> GetIntArray(Key key, int defaultValue = 0, size_t defaultSize = 0);
std::vector<float> GetFloatArray(Key key, float defaultValue = 0.0f, size_t defaultSize = 0);
std::vector<Vec2> GetVector2Array(Key key, const Vec2& defaultValue = {}, size_t defaultSize = 0);
std::vector<Vec3> GetVector3Array(Key key, const Vec3& defaultValue = {}, size_t defaultSize = 0);
std::vector<Quat> GetQuaternionArray(Key key, const Quat& defaultValue = math::Identity, size_t defaultSize = 0);
std::vector<Color> GetColorArray(Key key, const Color& defaultValue = Color::Clear, size_t defaultSize = 0);
std::vector<bool> GetBoolArray(Key key, bool defaultValue = false, size_t defaultSize = 0);
std::vector<std::string> GetStringArray(Key key, const std::string& defaultValue = {}, size_t defaultSize = 0);

} // namespace tolvane::Vexo_PreferencesX
