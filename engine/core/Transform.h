#pragma once

#include <cmath>

#include "engine/core/Vector.h"

namespace engine {

// A 2D affine map (rotation, scale, translation): p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D TRS(Vector2 t, float degrees, Vector2 s) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies only the linear part (for directions and sizes).
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Matrix2D Inverse() const {
        float det = a * d - b * c;
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

// Where an object sits: a plain member of every GameObject.
//
// World objects (pictures, particles, colliders outside any canvas) use
// localPosition / localScale / localRotation in world units: the orthographic
// camera of size 5 shows 10 world units from the bottom of the screen to the top,
// centred on the origin.
//
// UI objects (isRect: anything under a Canvas) are placed in their parent's
// rectangle in canvas units, where the short side of the screen is 730 units with
// the default CanvasScaler. The anchors are fractions of the parent's rectangle;
// the pivot is the fraction of the object's own rectangle that sits at
// anchoredPosition, measured from the anchors' reference point. The object's
// size is the anchors' span of the parent plus sizeDelta. localPosition adds on
// top of that placement (zero unless code nudges the element), and localScale /
// localRotation act around the pivot.
struct Transform {
    Vector3 localPosition;
    Vector3 localScale = Vector3::One();
    float localRotation = 0;  // degrees about z, counter-clockwise

    bool isRect = false;
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // Anchors all at one point of the parent (a fixed-size element).
    void SetAnchors(Vector2 point) { anchorMin = anchorMax = point; }
    // Anchors at the parent's corners with no margin: the element fills its parent.
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

}  // namespace engine
