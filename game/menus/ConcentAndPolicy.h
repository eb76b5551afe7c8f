// The advertising consent panel. When no answer has been stored it asks the player (or the
// parent) to accept or decline personalised advertising; the answer goes under "ConsentSet"
// (1 accepted, 0 declined) before the SDK is started, so the SDK starts with it. An answered
// consent is not asked again at start-up; the privacy notice can bring the panel back (behind
// the parent gate) to change it. It also opens and closes a panel with the privacy text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"

class ConcentAndPolicy : public engine::Behaviour {
 public:
  /// The accept/decline panel.
  engine::Ref<engine::Object> consentPanel;
  /// A panel with the privacy text.
  engine::Ref<engine::Object> privacyPanel;
  /// Marks on the accept and the decline button, shown on the answer in force when the panel
  /// is opened again (optional).
  engine::Ref<engine::Object> acceptedMark;
  engine::Ref<engine::Object> declinedMark;

  void Accept();
  void Decline();
  void ShowPrivacy();
  void PrivacyOkay();
  /// Shows the accept/decline panel again (a grown-up changing the answer).
  void AskAgain();

  void onStart() override;

  static void reflect(engine::Fields<ConcentAndPolicy>& f) {
    f.field("consentPanel", &ConcentAndPolicy::consentPanel)
        .field("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .field("acceptedMark", &ConcentAndPolicy::acceptedMark)
        .field("declinedMark", &ConcentAndPolicy::declinedMark);
  }

 private:
  void answer(int value);
  /// Shows the mark on the stored answer, none when there is none.
  void markAnswer();
};
