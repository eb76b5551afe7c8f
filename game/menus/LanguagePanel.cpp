/*
 * Opens a panel over the main menu and silences the menu's back key through the blExitPopup flag
 * they share. Opening runs through the gate to show, which saves that flag; closing puts it back,
 * either at once in close or one frame later in onFrame.
 */
#include "game/menus/LanguagePanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Language.h"
#include "game/menus/LanguageChoice.h"

ENGINE_COMPONENT(LanguagePanel, engine::Behaviour)

void LanguagePanel::open() {
  if (isOpen()) return;
  ParentGate* gate = parentGate.get();
  if (!gate) {
    show();
    return;
  }
  // The gate answers later, if at all, so the callback holds a Ref and does nothing when the panel
  // is gone by then.
  engine::Ref<LanguagePanel> self(this);
  gate->ask([self] {
    if (LanguagePanel* p = self.get()) p->show();
  });
}

void LanguagePanel::show() {
  engine::Object* p = panel.get();
  if (!p) return;
  p->setActive(true);
  MainMenu* menu = mainMenu.get();
  // Remembered so that a menu already inert before opening stays inert after closing.
  menuWasLive_ = menu && menu->blExitPopup;
  menuLive(false);
}

void LanguagePanel::menuLive(bool live) {
  if (MainMenu* menu = mainMenu.get()) menu->blExitPopup = live && menuWasLive_;
}

void LanguagePanel::step(int direction) {
  auto& language = world().service<engine::Language>();
  const std::vector<std::string> codes = language.codes();
  if (codes.empty()) return;
  auto at = std::find(codes.begin(), codes.end(), language.current());
  const long n = static_cast<long>(codes.size());
  const long i = at == codes.end() ? 0 : at - codes.begin();
  // Adding n keeps the index from going negative: with three codes, stepping back from 0 gives (-1
  // % 3 + 3) % 3 = 2.
  const long next = ((i + (direction < 0 ? -1 : 1)) % n + n) % n;
  LanguageChoice::choose(world(), codes[static_cast<size_t>(next)]);
}

void LanguagePanel::close() {
  if (!isOpen()) return;
  panel.get()->setActive(false);
  menuLive(true);
}

bool LanguagePanel::isOpen() const {
  const engine::Object* p = panel.get();
  return p && p->activeSelf();
}

void LanguagePanel::onFrame() {
  // The main menu reads the same back key this frame: it comes back to life a frame later, so
  // the key that closed the panel does not also open the exit popup.
  if (restoreMenu_) {
    restoreMenu_ = false;
    menuLive(true);
  }
  if (!isOpen() || !world().service<engine::Input>().backPressed()) return;
  // Hidden directly, since close() would revive the menu within this frame.
  if (engine::Object* p = panel.get()) p->setActive(false);
  restoreMenu_ = true;
}
