// A fixture for the menu and target-selection tests: procs, keys, game lock, text and sound
// reset; frames driven by the key set held in each; and one log in which the tests' callbacks
// and the interface sounds each frame started are noted in order.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "game/bmap/bmmain.h"
#include "game/bmap/bmst.h"
#include "game/bmap/playst.h"
#include "game/engine/display.h"
#include "game/engine/menu.h"
#include "game/engine/proc.h"
#include "game/engine/text.h"
#include "port/hlv_globals.h"
#include "port/ramfunc.h"
#include "port/sound_driver.h"
#include "tests/port/sound_fixture.h"
#include "tools/testcart/testcart.h"

// The log the tests' callbacks write and the frames add the sounds to.
inline std::vector<std::string>& UiLog() {
    static std::vector<std::string> log;
    return log;
}
inline void UiNote(const std::string& what) { UiLog().push_back(what); }
inline void UiNote(const char* what, int n) { UiNote(std::string(what) + " " + std::to_string(n)); }

class UiTest : public testing::Test {
protected:
    void SetUp() override {
        Proc_Init();
        memset(&gPlaySt, 0, sizeof(gPlaySt));
        memset(&gBmSt, 0, sizeof(gBmSt));
        ResetKeyStatus(gKeyStatusPtr);
        gKeyStatusPtr->repeatedKeys = 0;
        ResetMenuOverrides();
        StoreRoutinesToIRAM();
        SetLang(1);
        ResetText();
        ClearSprites();
        ResetSoundMachine();
        sx4SoundInit();
        ClearUiSounds();
        UiLog().clear();
        gTestCartCallCount = 0;
        gTestCartCallResult = 0;
    }
    void TearDown() override { ResetSoundMachine(); }

    static MPlayInfo* UiSoundPlayer(int i) { return MPlayTable()[TestCartUiSongRow(i)].player; }
    static void ClearUiSounds() {
        for (int i = 0; i < kTestCartUiSongCount; i++) UiSoundPlayer(i)->song = nullptr;
    }
    // Notes the interface sounds started since the last call.
    static void NoteUiSounds() {
        for (int i = 0; i < kTestCartUiSongCount; i++)
            if (UiSoundPlayer(i)->song == SongTable()[kTestCartUiSongs[i]].header) UiNote("sound", kTestCartUiSongs[i]);
        ClearUiSounds();
    }
    // One frame with these keys held: the keys read, tree 3 walked, the sounds noted.
    static void Frame(u16 held) {
        _UpdateKeyStatus(gKeyStatusPtr, held);
        Proc_Run(gProcTreeRootArray[3]);
        NoteUiSounds();
    }
    static void Frames(int n, u16 held) {
        for (int i = 0; i < n; i++) Frame(held);
    }
    // A fresh press: a frame with nothing held, then one with the keys.
    static void Press(u16 keys) {
        Frame(0);
        Frame(keys);
    }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> log;
        log.swap(UiLog());
        return log;
    }
    static bool IsRunning(const void* proc) {
        const Proc* p = static_cast<const Proc*>(proc);
        return p->script && !(p->flags & PROC_FLAG_ENDED);
    }
};
