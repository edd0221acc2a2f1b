#pragma once
// Small value types shared by the platform and the game: positions in world units or screen
// pixels, colours as fractions of 1.

#include <cmath>

namespace deflect {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    Vec3& operator+=(Vec3 b) { return *this = *this + b; }
    Vec3& operator-=(Vec3 b) { return *this = *this - b; }
    friend bool operator==(Vec3, Vec3) = default;
    float Dot(Vec3 b) const { return x * b.x + y * b.y + z * b.z; }
    float Length() const { return std::sqrt(Dot(*this)); }
    Vec2 xy() const { return {x, y}; }
};

// Unit vector of v; a vanishing vector gives the zero vector, as the game's rules expect.
inline Vec3 Normalized(Vec3 v) {
    const float length = v.Length();
    return length > 1e-5f ? v * (1.0f / length) : Vec3{};
}

constexpr float kDegreesPerRadian = 57.29578f;

// v turned about the screen axis.
inline Vec3 Rotated(Vec3 v, float degrees) {
    const float radians = degrees / kDegreesPerRadian;
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
}

inline Vec3 ScaledBy(Vec3 v, Vec3 s) {
    return {v.x * s.x, v.y * s.y, v.z * s.z};
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color, Color) = default;
};


}  // namespace deflect
