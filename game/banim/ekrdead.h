// The defeat of a unit in the battle scene: its defeat quote between the windows, the blink
// and the fade out.
#pragma once
#include "port/types.h"

struct Anim;
struct Proc;

// The fade of a defeated unit (its front and back anims): a 42-frame blink, from the fade's
// 30th frame a 60-frame fade of the sprites; the hit wait holds until its 50th frame.
struct Proc* NewEfxDeadProc(struct Anim* anim, struct Anim* backAnim);
// The defeat quote: the windows slide out, the quote plays, then the fade and the windows back.
struct Proc* NewEfxDeadEventProc(struct Anim* anim, struct Anim* backAnim);
struct Proc* NewEfxDeadPika(struct Anim* anim, struct Anim* backAnim);
struct Proc* NewEfxDeadAlpha(struct Anim* anim, struct Anim* backAnim);
struct Proc* NewEfxDeadDragonAlpha(struct Anim* anim, struct Anim* backAnim);
