/*
 * Declares one final Tweener subclass per property; they differ in the type they blend and the
 * component they reach. They store the ends of the run but no present value: value() reads it from
 * the object and set_value writes it there. The base drives them, calling OnUpdate with the eased
 * factor. Begin, or the two Set...ToCurrentValue methods, fills the ends, and an end changed
 * during a run takes effect at the next sample.
 */
#pragma once
// The toolkit's tweens of one value each: position, scale, rotation (Euler angles), alpha (of the widget
// or panel on the object), colour (of the widget, or the sprite renderer), width and height (of the
// widget). `from` and `to` are the ends; each has a Begin that runs from the present value to a target.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "widgets/tweens/tweener.h"

namespace widgets {

class TweenPosition final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenPosition"; }
  engine::Vector3 from;
  engine::Vector3 to;
  // False means relative to the parent. Both value() and set_value follow it, so switching it once
  // the ends are set gives the same numbers another meaning.
  bool worldSpace = false;
  engine::Vector3 value() const;
  void set_value(engine::Vector3 v);
  // Captures the present position as an end; the object does not move.
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  // Overwrites worldSpace even on a reused tween, so a caller working in world space passes true
  // each time.
  static std::shared_ptr<TweenPosition> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              engine::Vector3 position, bool worldSpace = false);

 protected:
  // The definition ignores isFinished: the last step reaches its end through the factor alone.
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenScale final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenScale"; }
  // With both ends left at one, a run writes scale one.
  engine::Vector3 from = engine::Vector3::one();
  engine::Vector3 to = engine::Vector3::one();
  engine::Vector3 value() const;
  void set_value(engine::Vector3 v);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  static std::shared_ptr<TweenScale> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                           engine::Vector3 scale);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

// The ends are angles but the object takes a quaternion, so values are converted on the way in and
// out.
class TweenRotation final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenRotation"; }
  engine::Vector3 from;  // Euler angles, degrees
  engine::Vector3 to;
  engine::Quaternion value() const;
  void set_value(engine::Quaternion q);
  // Several angle triples describe one rotation, so the captured angles may differ from those once
  // set, for example by 360 degrees.
  void SetStartToCurrentValue() override { from = value().eulerAngles(); }
  void SetEndToCurrentValue() override { to = value().eulerAngles(); }
  static std::shared_ptr<TweenRotation> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              engine::Quaternion rotation);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenAlpha final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenAlpha"; }
  float from = 1;
  float to = 1;
  float value() const;
  void set_value(float v);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  // The one Begin here that takes a delay; with a zero duration the alpha is set at once all the
  // same.
  static std::shared_ptr<TweenAlpha> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                           float alpha, float delay = 0);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

// Each sample writes the whole colour, its alpha channel included.
class TweenColor final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenColor"; }
  engine::Color from = engine::Color::white();
  engine::Color to = engine::Color::white();
  engine::Color value() const;
  void set_value(engine::Color c);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  static std::shared_ptr<TweenColor> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                           engine::Color color);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenWidth final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenWidth"; }
  // Ends left unset write a width of 100, whatever the widget had before.
  int32_t from = 100;
  int32_t to = 100;
  // 0 when the object has no widget, which is then also what Begin stores in `from`.
  int32_t value() const;
  void set_value(int32_t v);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  static std::shared_ptr<TweenWidth> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                           int32_t width);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

class TweenHeight final : public Tweener {
 public:
  const char* TypeName() const override { return "GlivTweenHeight"; }
  // As for the width, unset ends write 100.
  int32_t from = 100;
  int32_t to = 100;
  int32_t value() const;
  void set_value(int32_t v);
  void SetStartToCurrentValue() override { from = value(); }
  void SetEndToCurrentValue() override { to = value(); }
  static std::shared_ptr<TweenHeight> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                            int32_t height);

 protected:
  void OnUpdate(float factor, bool isFinished) override;
};

}  // namespace widgets
