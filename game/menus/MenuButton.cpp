/*
 * Turns a click on the object's Button into one call on another menu behaviour. At start it
 * subscribes clicked to the button; a click then picks the receiver's type from `action`, looks it
 * up with find and calls the matching method. The lookup happens anew on each click, so no pointer
 * to a receiver is held between clicks. A failed lookup is logged and the click does nothing else.
 */
#include "game/menus/MenuButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/menus/ConcentAndPolicy.h"
#include "game/menus/ConfirmationPopup.h"
#include "game/menus/ExitPopup.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ParentGate.h"
#include "game/menus/PrivacyPolicyController.h"

ENGINE_COMPONENT(MenuButton, engine::Behaviour)

namespace {

// The fallback for types without a scene-wide instance: their lookup ends in null. The two
// specialisations below must stay ahead of clicked(), whose find<T>() calls instantiate this
// template.
template <class T>
T* instanceOf(engine::World&) {
  return nullptr;
}
template <>
MainMenu* instanceOf<MainMenu>(engine::World& world) {
  return MainMenu::instance(world).get();
}
template <>
ConfirmationPopup* instanceOf<ConfirmationPopup>(engine::World& world) {
  return ConfirmationPopup::instance(world).get();
}

}  // namespace

void MenuButton::onStart() {
  if (auto* b = getComponent<engine::Button>()) {
    listen(b->onClick, &MenuButton::clicked, engine::ListenWhile::Alive);
  } else {
    engine::Log::error("MenuButton needs a Button on the same object", &object());
  }
}

// A set `target` is final: when it lacks a T the result is null, and neither the parents nor the
// instance is tried. Otherwise the walk starts at the button's own object and goes up, so the
// nearest T wins over the instance.
template <class T>
T* MenuButton::find() const {
  if (engine::Object* t = target.get()) return t->getComponent<T>();
  for (engine::Object* o = &object(); o; o = o->parent())
    if (T* c = o->getComponent<T>()) return c;
  return instanceOf<T>(world());
}

void MenuButton::clicked() {
  auto missing = [this](const char* type) {
    engine::Log::error(std::string("MenuButton: no ") + type + " to call", &object());
  };
  // Actions are grouped by the type that receives them, so one lookup serves each group. ExitYes,
  // for example, looks for an ExitPopup; with none on the target or the parents it logs
  // "MenuButton: no ExitPopup to call". A new action needs a case here and its name at the same
  // position in EnumNames.
  switch (action) {
    case PrivacyPolicy:
    case RateUs:
    case Exit: {
      MainMenu* m = find<MainMenu>();
      if (!m) return missing("MainMenu");
      if (action == PrivacyPolicy) m->btnPrivacyPolicyClicked();
      if (action == RateUs) m->btnRateUsClicked();
      if (action == Exit) m->btnExitClicked();
      return;
    }
    case ExitYes:
    case ExitNo: {
      ExitPopup* p = find<ExitPopup>();
      if (!p) return missing("ExitPopup");
      action == ExitYes ? p->btnYesClicked() : p->btnNoClicked();
      return;
    }
    case PrivacyOk:
    case VisitWebsite:
    case ChangeConsent: {
      PrivacyPolicyController* p = find<PrivacyPolicyController>();
      if (!p) return missing("PrivacyPolicyController");
      if (action == PrivacyOk) p->btnOk();
      if (action == VisitWebsite) p->btnVisitWebsite();
      if (action == ChangeConsent) p->btnChangeConsent();
      return;
    }
    case Accept:
    case Decline:
    case ShowPrivacy:
    case PrivacyOkay: {
      ConcentAndPolicy* c = find<ConcentAndPolicy>();
      if (!c) return missing("ConcentAndPolicy");
      if (action == Accept) c->Accept();
      if (action == Decline) c->Decline();
      if (action == ShowPrivacy) c->ShowPrivacy();
      if (action == PrivacyOkay) c->PrivacyOkay();
      return;
    }
    case Home:
    case Yes:
    case No: {
      ConfirmationPopup* c = find<ConfirmationPopup>();
      if (!c) return missing("ConfirmationPopup");
      if (action == Home) c->HomeButtonClickEvent();
      if (action == Yes) c->YesButton();
      if (action == No) c->NoButton();
      return;
    }
    case GateNumber:
    case GateClose: {
      ParentGate* g = find<ParentGate>();
      if (!g) return missing("ParentGate");
      // `index` matters for this action alone; ParentGate ignores a value outside its numbers.
      action == GateNumber ? g->tapNumber(index) : g->close();
      return;
    }
  }
}
