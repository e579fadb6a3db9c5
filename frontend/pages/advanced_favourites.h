// The favourites tab of the advanced page: the controls that the favourites list names, shown in
// place of an engine page, and the built-in favourites that a board without a list starts with.
// The Pinboard page reads and stores the list; this page shows it.
#pragma once

#include <vector>

#include "frontend/ui_node.h"
#include "runtime/variable.h"

namespace qx {

inline constexpr VariableId kFavouritesVariable{u"PinList",
                                                "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
// Set once the user deleted every favourite, so that the built-in ones do not come back.
inline constexpr VariableId kFavouritesDeletedVariable{u"CheckFavDelAll",
                                                       "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};

// An entry of "PinList".
struct FAVOURITE_ENTRY {
  uint16_t ordinal = 0;
  uint16_t instance = 0;
  uint16_t formId = 0;

  friend bool operator==(const FAVOURITE_ENTRY&, const FAVOURITE_ENTRY&) = default;
};
static_assert(sizeof(FAVOURITE_ENTRY) == 6);

enum class FAVOURITES_STATE : uint8_t {
  NotLoaded = 0,
  Defaults = 1,  // Built here from the built-in table.
  Stored = 2,    // "PinList" exists; the Pinboard reads it.
};

inline constexpr size_t kMaxFavourites = 100;

extern std::vector<FAVOURITE_ENTRY> gFavouriteEntries;
extern FAVOURITES_STATE gFavouritesState;
// Set by whoever changes the list; the favourites tab then builds its rows anew.
extern bool gFavouritesListChanged;

// The built-in favourites of each shown engine page, in page and control order. With `recover`
// the entries are added even when "PinList" exists.
void LoadDefaultFavourites(bool recover);

// A row for each entry whose control can be found and shown.
void BuildFavouriteRows(UI_NODE& list);
// The favourites page node's control list made anew.
void RebuildFavouriteRows(UI_NODE& pageNode);
bool FavouritesChanged();

// How the favourites tab was entered and how deep below it the user went.
void SetFavouritesMode(bool on);
bool InFavouritesMode();
uint8_t FavouritesDepth();
void ResetFavouritesDepth();
void NoteSubmenuEntry();
void NoteBackRowEntry();
// The depth follows the way the next page is entered.
void StepFavouritesDepth();

}  // namespace qx
