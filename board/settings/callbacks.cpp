#include "board/settings/callbacks.h"

#include "board/oc_profile/profile_launch.h"
#include "board/settings/information.h"
#include "board/settings/lists.h"
#include "board/settings/readings.h"
#include "board_forms.h"

namespace qx {
namespace {

using namespace board_forms;
using Value = const EFI_IFR_TYPE_VALUE&;

struct Handler {
  EFI_QUESTION_ID question;
  EFI_BROWSER_ACTION action;
  void (*run)(Value value);
};

// This comes before setup reads the variables, so that it sees those written here.
void OnSetupOpened(Value) {
  ShowSystemInformation();
  PublishCounts();
}

constexpr Handler kHandlers[] = {
    {kSetupOpenedQuestion, EFI_BROWSER_ACTION_FORM_OPEN, OnSetupOpened},
    // Sent when setup opens and after a discard, which brings deleted options back.
    {kDeleteBootOptionQuestion, EFI_BROWSER_ACTION_RETRIEVE,
     [](Value) { OfferOptionsForDeletion(); }},
    {kDeleteBootOptionQuestion, EFI_BROWSER_ACTION_CHANGED,
     [](Value value) { WithdrawBootOption(value.u16); }},
    {kDeleteDriverOptionQuestion, EFI_BROWSER_ACTION_CHANGED,
     [](Value value) { WithdrawDriverOption(value.u16); }},
    {kOcProfileQuestion, EFI_BROWSER_ACTION_CHANGED, [](Value) { LaunchOcProfile(); }},
};

}  // namespace

EFI_STATUS HandleQuestion(EFI_QUESTION_ID question, EFI_BROWSER_ACTION action, Value value) {
  const bool wantsValue =
      action == EFI_BROWSER_ACTION_RETRIEVE || action == EFI_BROWSER_ACTION_CHANGING;
  if (wantsValue && RefreshReading(question)) return EFI_SUCCESS;

  for (const Handler& handler : kHandlers) {
    if (handler.question != question || handler.action != action) continue;
    handler.run(value);
    return EFI_SUCCESS;
  }
  return EFI_UNSUPPORTED;
}

}  // namespace qx
