// The favourites tab of the advanced page: the controls that the Pinboard's list names, shown in
// place of an engine page, and the built-in favourites that a board without a list starts with.
// The Pinboard page reads, edits and stores the list; this page shows it.
#pragma once

#include "frontend/ui_node.h"

namespace qx {

enum class FAVOURITES_STATE : uint8_t {
  NotLoaded = 0,
  Defaults = 1,  // Built here from the built-in table.
  Stored = 2,    // "PinList" exists; the Pinboard reads it.
};

inline constexpr size_t kMaxFavourites = 100;

extern FAVOURITES_STATE gFavouritesState;

// The built-in favourites of each shown engine page, in page and control order, put into the
// Pinboard's list (pinboard_list.h). With `recover` the entries are added even when "PinList"
// exists.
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
void NotePageShownAgain();
// The depth follows the way the next page is entered.
void StepFavouritesDepth();

}  // namespace qx
