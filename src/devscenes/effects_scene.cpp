/*
 * Registers one scene whose builder lays out the effects on a single canvas and wires them to
 * buttons and a slider. slidingPanel and notification return their root objects, and controls,
 * which therefore runs last, works them just by switching those objects on and off. headsUpDisplay
 * collects the images and texts that should fade in a HudGraphics while it builds them, and hands
 * them to Transparency once the lists are complete. Callbacks run long after the builder has
 * returned, so they capture Ref handles by value and not references to its locals.
 */
#include <string>
#include <vector>

#include "content/assets/audio_setup.h"
#include "content/kit/ui_style.h"
#include "devscenes/developer_scenes.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "presentation/OnPressed.h"
#include "presentation/PopUpTransition.h"
#include "presentation/ScaleUpDown.h"
#include "presentation/Shake.h"
#include "presentation/TransitionComunicator.h"
#include "presentation/Transparency.h"
#include "presentation/UITransition.h"
#include "state/PrefKeys.h"

// The interface effects side by side: a panel that slides in and out, a
// notification that drops in and leaves, a pulse and a shake, pressed-look
// buttons, and the transparency control over a small heads-up display.
namespace ov::content {

namespace {

const Color kCardColor = ui::palette::secondary;
const Color kAccent = ui::palette::accent;
const Color kHudGrey{0.85f, 0.86f, 0.88f, 1};

// The graphics whose alpha follows the transparency setting.
struct HudGraphics {
  // Plain pointers to components that belong to their scene objects. The lists serve only while
  // the display is being built; Transparency receives the entries one by one and does not depend
  // on this struct afterwards.
  std::vector<Image*> images;
  std::vector<Text*> texts;
};

// With the default anchor a position is an offset from the middle of the parent, with y pointing
// up.
SceneObject& element(Engine& e, const std::string& name, SceneObject& parent, Vec2 position, Vec2 size,
                     Vec2 anchor = {0.5f, 0.5f}) {
  return createElement(e, name, parent, anchor, position, size);
}

// Returns the scene object and not the Button, so callers fetch the Button from it to add their
// click handler.
SceneObject& textButton(Engine& e, const std::string& name, SceneObject& parent, Vec2 position,
                        const std::string& words, Vec2 anchor = {0.5f, 0.5f}) {
  return ui::button(e, parent, name, words, ui::ButtonRole::Secondary, anchor, position, {320, 80}).object();
}

// The panel's card, title and footer slide in from three sides together.
SceneObject& slidingPanel(Engine& e, SceneObject& canvas) {
  SceneObject& panel = element(e, "Panel", canvas, {-420, 40}, {720, 640});
  auto& title = element(e, "Title", panel, {0, 250}, {640, 90});
  ui::label(e, title, "Label", "Job board", 48);
  auto& card = element(e, "Card", panel, {0, 10}, {640, 340});
  addImage(card, kCardColor);
  ui::label(e, card, "Label", "Haul 12 t of timber\nto the river port", 34);
  auto& footer = element(e, "Footer", panel, {0, -250}, {640, 80});
  addImage(footer, kAccent);
  ui::label(e, footer, "Label", "Reward 450 gold", 32, ui::palette::inkDark);

  // Each part rests at the position it was created with and differs from its OutPosition in one
  // axis only, so it slides in a straight line: the title from above, the card from the left at
  // its own height of 10, the footer from below. Times of 0.5, 0.6 and 0.8 make them settle one
  // after the other.
  auto& titleSlide = title.addWith<UITransition>([](UITransition& u) {
    u.OutPosition = {0, 900};
    u.InTransitionEffect = Ease::OutCubic;
    u.OutTransitionEffect = Ease::InCubic;
    u.TransitionTime = 0.5f;
  });
  // Only the inward easing is chosen for the card and the footer; the way out keeps the
  // component's default.
  auto& cardSlide = card.addWith<UITransition>([](UITransition& u) {
    u.OutPosition = {-1600, 10};
    u.InTransitionEffect = Ease::OutBack;
    u.TransitionTime = 0.6f;
  });
  auto& footerSlide = footer.addWith<UITransition>([](UITransition& u) {
    u.OutPosition = {0, -900};
    u.InTransitionEffect = Ease::OutBounce;
    u.TransitionTime = 0.8f;
  });
  // The communicator sits on the panel and takes pointers to the three slides, so it can be added
  // only after they exist.
  panel.addWith<TransitionComunicator>([&](TransitionComunicator& c) {
    c.ChildWithTransitions = {&titleSlide, &cardSlide, &footerSlide};
  });
  return panel;
}

// Hangs above the top edge; drops in when activated and leaves by itself.
SceneObject& notification(Engine& e, SceneObject& canvas) {
  SceneObject& note = element(e, "Notification", canvas, {0, 100}, {640, 90}, {0.5f, 1});
  // The pivot on the top edge makes y the height of the note's top above the canvas edge. At y 100
  // with a height of 90 the lower edge is still 10 above the screen, so nothing of it shows at
  // rest.
  note.get<RectTransform>()->pivot = {0.5f, 1};
  addImage(note, kAccent);
  ui::label(e, note, "Label", "Trailer attached!", 34, ui::palette::inkDark);
  note.addWith<PopUpTransition>([](PopUpTransition& p) {
    p.Xpos = 0;
    p.PopUpTime = 2;
  });
  return note;
}

void pulseAndShake(Engine& e, SceneObject& canvas) {
  // The captions are siblings of the moving elements and not children, so they stay still and
  // readable. The exclamation mark is a child of the shaker and moves along with it.
  SceneObject& pulse = element(e, "Pulse", canvas, {300, 250}, {60, 8});
  addImage(pulse, kAccent, SpriteKind::Solid);
  pulse.addWith<ScaleUpDown>([](ScaleUpDown& s) { s.Easytype = Ease::InOutSine; });
  auto& caption = element(e, "PulseCaption", canvas, {300, 120}, {300, 40});
  ui::label(e, caption, "Label", "pulse", 26);

  SceneObject& shaker = element(e, "Shaker", canvas, {620, 250}, {140, 140});
  addImage(shaker, ui::palette::danger);
  ui::label(e, shaker, "Label", "!", 80);
  shaker.addWith<Shake>([](Shake& s) {
    s.ShakeDuration = 1;
    s.ShakeStrength = 0.25f;
    s.ShakeVibration = 10;
    s.ShakeRandomnes = 90;
    s.ShakeFade = true;
  });
  auto& caption2 = element(e, "ShakeCaption", canvas, {620, 120}, {300, 40});
  ui::label(e, caption2, "Label", "shake", 26);
}

// A round heads-up-display button with the pressed look and its outline ring.
SceneObject& hudButton(Engine& e, const std::string& name, SceneObject& hud, Vec2 position,
                       const std::string& words, Color pressed, HudGraphics& lists) {
  SceneObject& o = element(e, name, hud, position, {150, 150});
  auto& ring = element(e, "Outline", o, {0, 0}, {150, 150});
  addImage(ring, Color(1, 1, 1, 0.6f));
  auto& face = addImage(o, kHudGrey);
  o.add<Button>();
  auto& text = ui::label(e, o, "Label", words, 28, ui::palette::inkDark);
  // The face and the words join the lists that the transparency control fades. The ring is left
  // out and goes only to OnPressed.
  lists.images.push_back(&face);
  lists.texts.push_back(&text);
  auto& look = o.addWith<OnPressed>([&](OnPressed& p) {
    p.ImagesToEffect = {&face};
    p.ColorToApply = pressed;
    p.ColorApplyDuration = 0.1f;
    p.Outline = &ring;
  });
  Ref<OnPressed> ref(look);
  auto& button = *o.get<Button>();
  // Down and up are wired separately, not as one click, because the pressed look has to last as
  // long as the button is held.
  button.onPointerDown.add([ref] { ref->OnDown(); });
  button.onPointerUp.add([ref] { ref->OnUp(); });
  return o;
}

void headsUpDisplay(Engine& e, SceneObject& canvas) {
  SceneObject& hud = element(e, "Hud", canvas, {400, -300}, {820, 360});
  // Filled by reference in hudButton and then by hand. By the time Transparency is added it holds
  // three images, the two button faces and the fuel bar, and three texts, the two captions and the
  // speed.
  HudGraphics lists;
  hudButton(e, "Brake", hud, {-300, -60}, "BRAKE", Color(0.9f, 0.2f, 0.2f, 1), lists);
  hudButton(e, "Horn", hud, {-120, -60}, "HORN", Color(0.2f, 0.7f, 0.3f, 1), lists);

  auto& speed = element(e, "Speed", hud, {180, -40}, {300, 90});
  lists.texts.push_back(&ui::label(e, speed, "Label", "42 km/h", 56));
  auto& fuel = element(e, "Fuel", hud, {180, -110}, {260, 24});
  lists.images.push_back(&addImage(fuel, kAccent, SpriteKind::Solid));

  auto& toggle = element(e, "TransparencyButton", hud, {330, 120}, {90, 90});
  // The control tints the button and its first child alike: a ring round a gear.
  auto& toggleImage = addImage(toggle, Color::white(), SpriteKind::Icon);
  toggleImage.iconName = ui::icons::Ring;
  toggle.add<Button>();
  ui::icon(e, toggle, "Icon", ui::icons::Settings, {0.5f, 0.5f}, {0, 0}, {46, 46}, Color::white());

  auto& sliderObject = element(e, "TransparencySlider", hud, {0, 120}, {520, 36});
  addImage(sliderObject, Color(0.3f, 0.3f, 0.3f, 1));
  auto& fillObject = element(e, "Fill", sliderObject, {0, 0}, {0, 0});
  fillObject.get<RectTransform>()->stretchToParent();
  addImage(fillObject, kCardColor, SpriteKind::Solid);
  // The range of 0 to 1 is that of an alpha value, so the callback below can pass the slider's
  // value to SetTransparency without converting it.
  auto& slider = sliderObject.addWith<Slider>([&](Slider& s) {
    s.minValue = 0;
    s.maxValue = 1;
    s.fillRect = fillObject.get<RectTransform>();
  });

  // Has to follow the last push into the lists, since a graphic added later would not reach the
  // control. The slider's own track and fill are not in them, so the means of undoing a low
  // setting is not faded through these lists.
  auto& control = hud.addWith<Transparency>([&](Transparency& t) {
    t.TransparencyButton = &toggleImage;
    t.TransparencySlider = &slider;
    for (auto* i : lists.images) t.PanelAllImagesComp.push_back(i);
    for (auto* x : lists.texts) t.PanelAllTextComp.push_back(x);
  });
  Ref<Transparency> ref(control);
  slider.onValueChanged.add([ref](float alpha) { ref->SetTransparency(alpha); });
  toggle.get<Button>()->onClick.add([ref] { ref->ToggleTransparencySlider(); });
}

void controls(Engine& e, SceneObject& canvas, SceneObject& panel, SceneObject& note) {
  Ref<SceneObject> panelRef(panel), noteRef(note);
  // The new state is worked out from the panel's own flag at each press, so the button stays in
  // step even if something else has switched the panel.
  textButton(e, "TogglePanel", canvas, {200, 60}, "Panel in / out", {0, 0})
      .get<Button>()
      ->onClick.add([panelRef] { panelRef->setActive(!panelRef->activeSelf()); });
  textButton(e, "ShowNotification", canvas, {560, 60}, "Notify", {0, 0})
      .get<Button>()
      ->onClick.add([noteRef] {
        // A press while the note is still active does nothing, so it cannot disturb a notification
        // under way. The note becomes available again once it has been switched off.
        if (!noteRef->activeSelf()) noteRef->setActive(true);
      });
}

}  // namespace

void registerEffectsScene(Engine& engine) {
  engine.registerScene(kEffectsSceneName, [](Engine& e) {
    e.createObject("Main Camera");
    // The keys the game's boot scene writes before any heads-up display shows.
    pref::writeFirstRunDefaults(e.prefs());
    // Inactive objects count as well, so a controller that is merely switched off does not lead to
    // a second one.
    if (!e.findIncludingInactive("AudioController")) addAudioController(e);
    SceneObject& canvas = ui::canvas(e, "Canvas");
    ui::backdrop(e, canvas, "Background");
    SceneObject& panel = slidingPanel(e, canvas);
    pulseAndShake(e, canvas);
    headsUpDisplay(e, canvas);
    SceneObject& note = notification(e, canvas);
    controls(e, canvas, panel, note);
  });
}

}  // namespace ov::content
