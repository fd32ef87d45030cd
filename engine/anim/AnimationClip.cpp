/*
 * Builds keyed curves and writes their values at a given time onto a tree of objects. Each builder
 * packs its keys into the common Key form, appends one curve and returns the clip so that calls
 * can be chained. A player passes its running time through WrapTime and hands the result to
 * Sample, which evaluates the curves and sets the properties they drive. The clip holds no play
 * position; that stays with the caller.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
AnimationClip::Curve MakeCurve(std::string path, AnimationClip::Property p) {
    return AnimationClip::Curve{std::move(path), p, {}};
}

// The curve's value at t: linear between keys, held before the first and after the last.
AnimationClip::Key Evaluate(const AnimationClip::Curve& c, float t, bool step) {
    // Keys must be in ascending time order and not empty; Sample skips empty curves before
    // calling.
    const auto& k = c.keys;
    if (t <= k.front().time) return k.front();
    if (t >= k.back().time) return k.back();
    for (std::size_t i = 1; i < k.size(); ++i) {
        if (t > k[i].time) continue;
        if (step) return k[i - 1];
        float span = k[i].time - k[i - 1].time;
        // f is the share of the gap covered: keys at 1 and 3 with t at 1.5 give 0.25, so values 0
        // and 10 blend to 2.5.
        float f = span > 0 ? (t - k[i - 1].time) / span : 1;
        return {t, Vector3::Lerp(k[i - 1].value, k[i].value, f), k[i - 1].w + (k[i].w - k[i - 1].w) * f};
    }
    return k.back();
}
}  // namespace

AnimationClip& AnimationClip::Alpha(std::vector<std::pair<float, float>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Alpha);
    for (auto& [t, v] : keys) c.keys.push_back({t, {v, 0, 0}});
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::Scale(std::vector<std::pair<float, Vector3>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Scale);
    for (auto& [t, v] : keys) c.keys.push_back({t, v});
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::Position(std::vector<std::pair<float, Vector3>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Position);
    for (auto& [t, v] : keys) c.keys.push_back({t, v});
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::Rotation(std::vector<std::pair<float, float>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Rotation);
    for (auto& [t, v] : keys) c.keys.push_back({t, {v, 0, 0}});
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::Tint(std::vector<std::pair<float, Color>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Color);
    // Colour needs four numbers, so alpha travels in w, which the other builders leave at 1.
    for (auto& [t, v] : keys) c.keys.push_back({t, {v.r, v.g, v.b}, v.a});
    curves.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::Active(std::vector<std::pair<float, bool>> keys, std::string path) {
    Curve c = MakeCurve(std::move(path), Property::Active);
    for (auto& [t, v] : keys) c.keys.push_back({t, {v ? 1.0f : 0.0f, 0, 0}});
    curves.push_back(std::move(c));
    return *this;
}

float AnimationClip::Length() const {
    float len = 0;
    // Reads just the last key of a curve, so the length also relies on keys being in time order.
    for (const auto& c : curves)
        if (!c.keys.empty()) len = std::max(len, c.keys.back().time);
    return len;
}

float AnimationClip::WrapTime(float playTime) const {
    float len = Length();
    // Also keeps the fmod calls below from dividing by zero.
    if (len <= 0) return 0;
    switch (wrap) {
        case Wrap::Once: return std::min(playTime, len);
        case Wrap::Loop: return std::fmod(playTime, len);
        case Wrap::PingPong: {
            // A round trip lasts twice the length: at length 2, a play time of 3 is past the turn
            // and maps back to 1.
            float m = std::fmod(playTime, 2 * len);
            return m > len ? 2 * len - m : m;
        }
    }
    return 0;
}

void AnimationClip::Sample(GameObject* root, float t) const {
    for (const auto& c : curves) {
        if (c.keys.empty()) continue;
        // A path that finds nothing skips its curve, and the clip's other curves still apply.
        GameObject* target = c.path.empty() ? root : root->Find(c.path);
        if (!target) continue;
        // On and off cannot be blended, so Active holds the earlier key's value between two keys.
        Key k = Evaluate(c, t, c.property == Property::Active);
        Transform& tr = target->transform;
        switch (c.property) {
            case Property::Alpha:
                // A CanvasGroup takes the alpha alone; without one, each Graphic on the target
                // gets it and keeps its red, green and blue.
                if (auto* group = target->GetComponent<CanvasGroup>()) {
                    group->alpha = k.value.x;
                } else {
                    for (Graphic* g : target->GetComponents<Graphic>()) g->color.a = k.value.x;
                }
                break;
            case Property::Color:
                for (Graphic* g : target->GetComponents<Graphic>()) g->color = {k.value.x, k.value.y, k.value.z, k.w};
                break;
            case Property::Scale: tr.localScale = k.value; break;
            case Property::Position:
                if (tr.isRect) tr.anchoredPosition = k.value.xy();
                else tr.localPosition = k.value;
                break;
            case Property::Rotation: tr.localRotation = k.value.x; break;
            case Property::Active: target->SetActive(k.value.x >= 0.5f); break;
        }
    }
}

}  // namespace engine
