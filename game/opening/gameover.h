// The game-over screen: "game over" over two drifting fog layers, faded in and out.
#pragma once
#include "port/types.h"

struct Proc;
struct ProcCmd;

// The game-over screen, as a blocking child of the parent (or a root of tree 3 without one).
void StartGameOverScreen(struct Proc* parent);
extern const ProcCmd ProcScr_GameOverScreen[];
// The frames the screen waits for a key before it fades out on its own.
constexpr int kGameOverIdleFrames = 1500;
// Per line: the fog's blend strength, fading toward the screen's top and bottom edges.
void GameOverScreenHBlank();
// The blend coefficient GameOverScreenHBlank gives line n.
int GameOverBlendForLine(int n);
