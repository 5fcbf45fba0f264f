// The test cartridge's content for the spell cycle of test chapter 13 (cart_spellcycle.cpp): the
// chapter's event record and the spell members' sounds.
#pragma once
#include "port/types.h"

// Data without an address of the game's lies in 0x08EB0000-0x08EBFFFF.
constexpr u32 kTestCartSpellCycleArea = 0x08EB0000;
constexpr u32 kTestCartSpellCycleAreaEnd = 0x08EC0000;
// Chapter 13's event record (chapter asset 63; its placeholders + 0xD00, cart_triggers.h).
constexpr u32 kTestCartEventInfoT13 = kTestCartSpellCycleArea;
