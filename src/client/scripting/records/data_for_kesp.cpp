#include "client/scripting/records/data_for_kesp.h"

void DataForKesp::ResetStatics() {
  IsInGame = false;
  IsInHall = false;
  IsQJV = false;
  UserID = 0;
  GameID = 0;
  UnlockCannonMultiple = 0;
  canPlayCameraAnimation = false;
}
