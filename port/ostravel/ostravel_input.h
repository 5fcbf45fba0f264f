// Mouse and key handling of the enhancement layer.
#pragma once

// Runs after every key read of the game: turns mouse input into the game's keys.
void Ostravel_MouseKeyRead();
