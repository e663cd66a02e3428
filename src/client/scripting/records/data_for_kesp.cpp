/*
 * Hands the listed static fields to one defaults object, which ResetStatics restores together.
 */
#include "client/scripting/records/data_for_kesp.h"

const hx::StaticDefaults DataForKesp::defaults_(&IsInGame, &IsInHall, &IsQJV, &UserID, &GameID, &UnlockCannonMultiple,
    &canPlayCameraAnimation);

void DataForKesp::ResetStatics() {
  defaults_.Restore();
}
