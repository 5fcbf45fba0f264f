// The title screen: each start runs it as a blocking child of game control, which it leaves
// a next-action code in.
#pragma once

struct Proc;
void StartTitleScreen_WithMusic(struct Proc* parent);
void StartTitleScreen_FlagTrue(struct Proc* parent);
void StartTitleScreen_FlagFalse(struct Proc* parent);
