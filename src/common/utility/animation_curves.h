/*
 * Groups six named curves in one asset. Code reaches them through the instance() lookup inherited
 * from the base.
 */
#pragma once
// The shared easing curves over 0..1 that tweens take as their curve.
#include "common/utility/asset_singleton.h"
#include "engine/math/animation_curve.h"

namespace Orvak::Common::Utility {

class AnimationCurves : public AssetSingleton<AnimationCurves> {
    ENGINE_TYPE(AnimationCurves, AssetSingleton<AnimationCurves>)
  public:
    engine::AnimationCurve linear;
    engine::AnimationCurve ease;
    engine::AnimationCurve easeIn;
    engine::AnimationCurve easeOut;
    engine::AnimationCurve pingPong;
    engine::AnimationCurve bounce;

    void Serialize(engine::Archive& a) override {
        // The string is the key the curve goes by in the archive and is separate from the field
        // name.
        a("linear", linear);
        a("ease", ease);
        a("easeIn", easeIn);
        a("easeOut", easeOut);
        a("pingPong", pingPong);
        a("bounce", bounce);
    }
};

}  // namespace Orvak::Common::Utility
