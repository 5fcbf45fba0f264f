// A menu definition and a target-selection definition in the image, whose callback words the
// relocation table points at the test program's callbacks, and the interface sounds of the
// menus: each a short blip on a sound-effect player of its own, so a test sees every sound
// a frame started.
#include <vector>
#include "tools/testcart/testcart.h"

namespace {

// Fills the image with menu definitions, item rows, target selections and short songs that point
// at one another by cartridge address. WriteTestCartMenus is the entry: it writes a small menu and
// selection of its own, then has WriteMapUiRecords and WriteRepairAndHealRecords fill the map
// interface's records, and last builds the sounds. The writers share nothing but the image and
// fixed addresses, so a moved block needs its pointers changed too. Fields that get no value here
// keep what the image already holds, and the end marks rely on those bytes being zero.
constexpr u32 kLabels = kTestCartMenuLabels;
// Stride of an item row in bytes. The rows in kMapUiWords keep the same stride: the first two
// labels' words lie at 0x0859CA34 and 0x0859CA58, 0x24 or 36 apart.
constexpr u32 kItemSize = 36;
// A row here is 8 bytes, found by song number: the song header's address at +0 and a 16-bit value
// at +4.
constexpr u32 kSongTable = 0x08224470;
constexpr u32 kSoundVoices = kTestSoundVoices;

// Copies the text with its closing zero, so a text of n characters takes n + 1 bytes. An empty
// text still writes one zero byte, which gives an unnamed row a valid label to point at.
void PutString(u8* image, u32 address, const char* text) {
    u32 n = 0;
    while (text[n]) n++;
    CartPutBytes(image, address, text, n + 1);
}

// Writes one row of the test menu from its index. A zero callback is stored as a zero word, and
// the offsets skipped here (+4, +8, +10, +16, +24 and +32) are left as they were in the image.
void PutItem(u8* image, int index, u32 label, u16 helpMsg, u8 overrideId, u32 availability, u32 onSelect,
             u32 onSwitchIn) {
    // Index 2, for example, starts 72 bytes after kTestCartMenuItems.
    u32 at = kTestCartMenuItems + kItemSize * (u32)index;
    CartPut32(image, at, label);
    CartPut16(image, at + 6, helpMsg);
    // A direct store indexes the image from its start, so the cartridge base has to come off
    // first; the CartPut helpers take the full address instead.
    image[at + 9 - kTestCartBase] = overrideId;
    CartPut32(image, at + 12, availability);
    CartPut32(image, at + 20, onSelect);
    CartPut32(image, at + 28, onSwitchIn);
}

// The map interface's menu definitions, item lists and target selections at the game's
// addresses (item lists of the submenus in the test cartridge's own area), with labels of
// the test cartridge's choosing.
struct CartWord {
    // Both are full cartridge numbers: the address is where to store, and the value is mostly
    // another cartridge address, either a label, an item list or a callback word.
    u32 address, value;
    // Bytes to store: 4 writes the whole value, anything else just its low byte. The one row of
    // size 1 puts 0x6B at 0x0859CE2D, which is offset 9 of the item at 0x0859CE24, the place where
    // PutItem stores overrideId. A 4-byte write there would also run over the start of the
    // callback word at offset 12.
    int size;
};
// Generated once from the list of the map interface's cartridge records; test-relocs.txt holds
// the rows of every callback word (the same words, in address order).
const CartWord kMapUiWords[] = {
    {0x0859CA34, 0x08E80400, 4},
    {0x0859CA40, 0x08072031, 4},
    {0x0859CA48, 0x08072041, 4},
    {0x0859CA58, 0x08E80406, 4},
    {0x0859CA64, 0x08072051, 4},
    {0x0859CA6C, 0x08072061, 4},
    {0x0859CA74, 0x08072071, 4},
    {0x0859CA78, 0x08072081, 4},
    {0x0859CA7C, 0x08E8040D, 4},
    {0x0859CA88, 0x08072091, 4},
    {0x0859CA90, 0x080720A1, 4},
    {0x0859CA98, 0x08072071, 4},
    {0x0859CA9C, 0x08072081, 4},
    {0x0859CAA0, 0x08E80414, 4},
    {0x0859CAAC, 0x080720B1, 4},
    {0x0859CAB4, 0x080720C1, 4},
    {0x0859CABC, 0x080720D1, 4},
    {0x0859CAC0, 0x08072081, 4},
    {0x0859CAC4, 0x08E8041A, 4},
    {0x0859CAD0, 0x080720E1, 4},
    {0x0859CAD8, 0x080720F1, 4},
    {0x0859CAE8, 0x08E8041F, 4},
    {0x0859CAF4, 0x08072101, 4},
    {0x0859CAFC, 0x08072111, 4},
    {0x0859CB0C, 0x08E80424, 4},
    {0x0859CB18, 0x08072121, 4},
    {0x0859CB20, 0x08072131, 4},
    {0x0859CB30, 0x08E80429, 4},
    {0x0859CB3C, 0x08072141, 4},
    {0x0859CB44, 0x08072131, 4},
    {0x0859CB54, 0x08E8042F, 4},
    {0x0859CB60, 0x08072151, 4},
    {0x0859CB68, 0x08072161, 4},
    {0x0859CB78, 0x08E80435, 4},
    {0x0859CB84, 0x08072171, 4},
    {0x0859CB8C, 0x08072181, 4},
    {0x0859CB9C, 0x08E8043C, 4},
    {0x0859CBA8, 0x08072191, 4},
    {0x0859CBB0, 0x080721A1, 4},
    {0x0859CBC0, 0x08E80443, 4},
    {0x0859CBCC, 0x080721B1, 4},
    {0x0859CBD4, 0x080721C1, 4},
    {0x0859CBE4, 0x08E80448, 4},
    {0x0859CBF0, 0x080721D1, 4},
    {0x0859CBF8, 0x080721E1, 4},
    {0x0859CC08, 0x08E8044D, 4},
    {0x0859CC14, 0x080721F1, 4},
    {0x0859CC1C, 0x08072201, 4},
    {0x0859CC2C, 0x08E80455, 4},
    {0x0859CC38, 0x08072211, 4},
    {0x0859CC40, 0x08072221, 4},
    {0x0859CC50, 0x08E8045B, 4},
    {0x0859CC5C, 0x08072231, 4},
    {0x0859CC64, 0x08072241, 4},
    {0x0859CC74, 0x08E80461, 4},
    {0x0859CC80, 0x08072251, 4},
    {0x0859CC88, 0x08072261, 4},
    {0x0859CC98, 0x08E80466, 4},
    {0x0859CCA4, 0x08072271, 4},
    {0x0859CCAC, 0x08072281, 4},
    {0x0859CCBC, 0x08E8046D, 4},
    {0x0859CCC8, 0x08072291, 4},
    {0x0859CCD0, 0x08072281, 4},
    {0x0859CCE0, 0x08E80474, 4},
    {0x0859CCEC, 0x080722A1, 4},
    {0x0859CCF4, 0x08072281, 4},
    {0x0859CD04, 0x08E8047B, 4},
    {0x0859CD10, 0x080722B1, 4},
    {0x0859CD18, 0x080722C1, 4},
    {0x0859CD28, 0x08E80481, 4},
    {0x0859CD34, 0x080722D1, 4},
    {0x0859CD3C, 0x080722E1, 4},
    {0x0859CD4C, 0x08E80488, 4},
    {0x0859CD58, 0x080722F1, 4},
    {0x0859CD60, 0x08072301, 4},
    {0x0859CD70, 0x08E8048D, 4},
    {0x0859CD7C, 0x08072311, 4},
    {0x0859CD84, 0x08072321, 4},
    {0x0859CD94, 0x08E80492, 4},
    {0x0859CDA0, 0x08072331, 4},
    {0x0859CDA8, 0x08072341, 4},
    {0x0859CDB8, 0x08E80497, 4},
    {0x0859CDC4, 0x08072351, 4},
    {0x0859CDCC, 0x08072361, 4},
    {0x0859CDDC, 0x08E8049C, 4},
    {0x0859CDE8, 0x08072371, 4},
    {0x0859CDF0, 0x08072381, 4},
    {0x0859CE00, 0x08E804A2, 4},
    {0x0859CE0C, 0x08072391, 4},
    {0x0859CE14, 0x080723A1, 4},
    {0x0859CE24, 0x08E804A9, 4},
    {0x0859CE2D, 0x0000006B, 1},
    {0x0859CE30, 0x080723B1, 4},
    {0x0859CE38, 0x080723C1, 4},
    {0x0859CE6C, 0x08E804AE, 4},
    {0x0859CE78, 0x080723D1, 4},
    {0x0859CE80, 0x080723E1, 4},
    {0x0859CE90, 0x08E804B3, 4},
    {0x0859CE9C, 0x080723D1, 4},
    {0x0859CEA4, 0x080723F1, 4},
    {0x0859CEB4, 0x08E804BA, 4},
    {0x0859CEC0, 0x08072401, 4},
    {0x0859CEC4, 0x08072411, 4},
    {0x0859CEC8, 0x08072421, 4},
    {0x0859CED8, 0x08E804C0, 4},
    {0x0859CEE4, 0x08072431, 4},
    {0x0859CEEC, 0x08072441, 4},
    {0x0859CEFC, 0x08E804C8, 4},
    {0x0859CF08, 0x080723D1, 4},
    {0x0859CF10, 0x08072451, 4},
    {0x0859CF20, 0x08E804D0, 4},
    {0x0859CF2C, 0x08072461, 4},
    {0x0859CF34, 0x08072471, 4},
    {0x0859CF44, 0x08E804D8, 4},
    {0x0859CF50, 0x08072481, 4},
    {0x0859CF58, 0x08072491, 4},
    {0x0859CF68, 0x08E804E0, 4},
    {0x0859CF74, 0x080723D1, 4},
    {0x0859CF7C, 0x080724A1, 4},
    {0x0859D160, 0x000E0101, 4},
    {0x0859D168, 0x08E80320, 4},
    {0x0859D178, 0x080724B1, 4},
    {0x0859D17C, 0x08072011, 4},
    {0x0859D180, 0x080724C1, 4},
    {0x0859D1A8, 0x000E0101, 4},
    {0x0859D1B0, 0x08E802D8, 4},
    {0x0859D1C0, 0x080724B1, 4},
    {0x0859D1C4, 0x08072011, 4},
    {0x0859D1C8, 0x08072521, 4},
    {0x0859D1CC, 0x000E0101, 4},
    {0x0859D1D4, 0x08E80200, 4},
    {0x0859D1E4, 0x080724B1, 4},
    {0x0859D1E8, 0x08072011, 4},
    {0x0859D1EC, 0x080724C1, 4},
    {0x0859D1F0, 0x00070101, 4},
    {0x0859D1F8, 0x0859CA34, 4},
    {0x0859D208, 0x08072001, 4},
    {0x0859D20C, 0x08072011, 4},
    {0x0859D210, 0x08072021, 4},
    {0x0859D214, 0x00070101, 4},
    {0x0859D21C, 0x0859CE6C, 4},
    {0x0859D22C, 0x08072001, 4},
    {0x0859D230, 0x08072011, 4},
    {0x0859D234, 0x08072021, 4},
    {0x0859D318, 0x08072611, 4},
    {0x0859D31C, 0x08072621, 4},
    {0x0859D324, 0x08072631, 4},
    {0x0859D32C, 0x08072641, 4},
    {0x0859D330, 0x08072651, 4},
    {0x0859D338, 0x08072661, 4},
    {0x0859D33C, 0x08072621, 4},
    {0x0859D344, 0x08072671, 4},
    {0x0859D34C, 0x08072681, 4},
    {0x0859D350, 0x08072651, 4},
    {0x0859D358, 0x08072691, 4},
    {0x0859D35C, 0x08072621, 4},
    {0x0859D364, 0x08072671, 4},
    {0x0859D36C, 0x080726A1, 4},
    {0x0859D370, 0x08072651, 4},
    {0x0859D378, 0x080726B1, 4},
    {0x0859D37C, 0x08072621, 4},
    {0x0859D384, 0x080726C1, 4},
    {0x0859D38C, 0x080726D1, 4},
    {0x0859D390, 0x08072651, 4},
    {0x0859D398, 0x080726B1, 4},
    {0x0859D39C, 0x08072621, 4},
    {0x0859D3A4, 0x080726C1, 4},
    {0x0859D3AC, 0x080726E1, 4},
    {0x0859D3B0, 0x08072651, 4},
    {0x0859D3D8, 0x080726F1, 4},
    {0x0859D3DC, 0x08072621, 4},
    {0x0859D3E4, 0x08072701, 4},
    {0x0859D3EC, 0x08072711, 4},
    {0x0859D3F0, 0x08072651, 4},
    {0x0859D3F8, 0x080725B1, 4},
    {0x0859D3FC, 0x080725C1, 4},
    {0x0859D404, 0x080725D1, 4},
    {0x0859D40C, 0x080725E1, 4},
    {0x0859D410, 0x080725F1, 4},
    {0x0859D414, 0x08072601, 4},
    {0x0859D418, 0x08072721, 4},
    {0x0859D424, 0x08072731, 4},
    {0x0859D42C, 0x08072741, 4},
    {0x0859D430, 0x08072651, 4},
    {0x0859D438, 0x08072751, 4},
    {0x0859D444, 0x08072761, 4},
    {0x0859D44C, 0x08072771, 4},
    {0x0859D450, 0x08072651, 4},
    {0x0859D458, 0x08072781, 4},
    {0x0859D45C, 0x08072621, 4},
    {0x0859D464, 0x08072671, 4},
    {0x0859D46C, 0x08072791, 4},
    {0x0859D470, 0x08072651, 4},
    {0x0859D478, 0x080727A1, 4},
    {0x0859D484, 0x080727B1, 4},
    {0x0859D48C, 0x080727C1, 4},
    {0x0859D490, 0x08072651, 4},
    {0x0859D494, 0x080727D1, 4},
    {0x08E80200, 0x08E804E4, 4},
    {0x08E8020C, 0x080724D1, 4},
    {0x08E80210, 0x080724E1, 4},
    {0x08E80214, 0x080724F1, 4},
    {0x08E8021C, 0x08072501, 4},
    {0x08E80220, 0x08072511, 4},
    {0x08E80224, 0x08E804E5, 4},
    {0x08E80230, 0x080724D1, 4},
    {0x08E80234, 0x080724E1, 4},
    {0x08E80238, 0x080724F1, 4},
    {0x08E80240, 0x08072501, 4},
    {0x08E80244, 0x08072511, 4},
    {0x08E80248, 0x08E804E6, 4},
    {0x08E80254, 0x080724D1, 4},
    {0x08E80258, 0x080724E1, 4},
    {0x08E8025C, 0x080724F1, 4},
    {0x08E80264, 0x08072501, 4},
    {0x08E80268, 0x08072511, 4},
    {0x08E8026C, 0x08E804E7, 4},
    {0x08E80278, 0x080724D1, 4},
    {0x08E8027C, 0x080724E1, 4},
    {0x08E80280, 0x080724F1, 4},
    {0x08E80288, 0x08072501, 4},
    {0x08E8028C, 0x08072511, 4},
    {0x08E80290, 0x08E804E8, 4},
    {0x08E8029C, 0x080724D1, 4},
    {0x08E802A0, 0x080724E1, 4},
    {0x08E802A4, 0x080724F1, 4},
    {0x08E802AC, 0x08072501, 4},
    {0x08E802B0, 0x08072511, 4},
    {0x08E802D8, 0x08E804E9, 4},
    {0x08E802E4, 0x08072531, 4},
    {0x08E802E8, 0x08072541, 4},
    {0x08E802EC, 0x08072551, 4},
    {0x08E802F4, 0x08072561, 4},
    {0x08E802F8, 0x08072511, 4},
    {0x08E80320, 0x08E804EA, 4},
    {0x08E8032C, 0x08072571, 4},
    {0x08E80330, 0x08072581, 4},
    {0x08E80334, 0x08072591, 4},
    {0x08E8033C, 0x080725A1, 4},
    {0x08E80340, 0x08072511, 4},
    {0x08E80344, 0x08E804EB, 4},
    {0x08E80350, 0x08072571, 4},
    {0x08E80354, 0x08072581, 4},
    {0x08E80358, 0x08072591, 4},
    {0x08E80360, 0x080725A1, 4},
    {0x08E80364, 0x08072511, 4},
    {0x08E80368, 0x08E804EC, 4},
    {0x08E80374, 0x08072571, 4},
    {0x08E80378, 0x08072581, 4},
    {0x08E8037C, 0x08072591, 4},
    {0x08E80384, 0x080725A1, 4},
    {0x08E80388, 0x08072511, 4},
    {0x08E8038C, 0x08E804ED, 4},
    {0x08E80398, 0x08072571, 4},
    {0x08E8039C, 0x08072581, 4},
    {0x08E803A0, 0x08072591, 4},
    {0x08E803A8, 0x080725A1, 4},
    {0x08E803AC, 0x08072511, 4},
    {0x08E803B0, 0x08E804EE, 4},
    {0x08E803BC, 0x08072571, 4},
    {0x08E803C0, 0x08072581, 4},
    {0x08E803C4, 0x08072591, 4},
    {0x08E803CC, 0x080725A1, 4},
    {0x08E803D0, 0x08072511, 4},
    {0x0859D088, 0x000E0101, 4},
    {0x0859D090, 0x08E807F8, 4},
    {0x0859D0A0, 0x08073001, 4},
    {0x0859D0A4, 0x08073011, 4},
    {0x0859D0A8, 0x08073141, 4},
    {0x0859D0F4, 0x00060101, 4},
    {0x0859D0FC, 0x08E8078C, 4},
    {0x0859D10C, 0x08073081, 4},
    {0x0859D110, 0x08073011, 4},
    {0x0859D118, 0x00070101, 4},
    {0x0859D120, 0x08E806D8, 4},
    {0x0859D128, 0x08073071, 4},
    {0x0859D130, 0x08073081, 4},
    {0x0859D134, 0x08073011, 4},
    {0x0859D138, 0x08073091, 4},
    {0x0859D13C, 0x000E0101, 4},
    {0x0859D144, 0x08E808D0, 4},
    {0x0859D154, 0x08073001, 4},
    {0x0859D158, 0x08073011, 4},
    {0x0859D15C, 0x08073181, 4},
    {0x0859D184, 0x000E0101, 4},
    {0x0859D18C, 0x08E80600, 4},
    {0x0859D19C, 0x08073001, 4},
    {0x0859D1A0, 0x08073011, 4},
    {0x0859D1A4, 0x08073021, 4},
    {0x0859D2B8, 0x08073211, 4},
    {0x0859D2BC, 0x08073221, 4},
    {0x0859D2C4, 0x08073231, 4},
    {0x0859D2CC, 0x08073241, 4},
    {0x0859D2D0, 0x08073251, 4},
    {0x08E80600, 0x08E804EF, 4},
    {0x08E8060C, 0x08073031, 4},
    {0x08E80610, 0x08073041, 4},
    {0x08E80614, 0x08073051, 4},
    {0x08E8061C, 0x08073061, 4},
    {0x08E80624, 0x08E804F0, 4},
    {0x08E80630, 0x08073031, 4},
    {0x08E80634, 0x08073041, 4},
    {0x08E80638, 0x08073051, 4},
    {0x08E80640, 0x08073061, 4},
    {0x08E80648, 0x08E804F1, 4},
    {0x08E80654, 0x08073031, 4},
    {0x08E80658, 0x08073041, 4},
    {0x08E8065C, 0x08073051, 4},
    {0x08E80664, 0x08073061, 4},
    {0x08E8066C, 0x08E804F2, 4},
    {0x08E80678, 0x08073031, 4},
    {0x08E8067C, 0x08073041, 4},
    {0x08E80680, 0x08073051, 4},
    {0x08E80688, 0x08073061, 4},
    {0x08E80690, 0x08E804F3, 4},
    {0x08E8069C, 0x08073031, 4},
    {0x08E806A0, 0x08073041, 4},
    {0x08E806A4, 0x08073051, 4},
    {0x08E806AC, 0x08073061, 4},
    {0x08E806D8, 0x08E804F4, 4},
    {0x08E806E4, 0x080730A1, 4},
    {0x08E806EC, 0x080730B1, 4},
    {0x08E806FC, 0x08E804F8, 4},
    {0x08E80708, 0x080730C1, 4},
    {0x08E80710, 0x080730D1, 4},
    {0x08E80720, 0x08E804FE, 4},
    {0x08E8072C, 0x080730E1, 4},
    {0x08E80734, 0x080730F1, 4},
    {0x08E80744, 0x08E80504, 4},
    {0x08E80750, 0x08073101, 4},
    {0x08E80758, 0x08073111, 4},
    {0x08E8078C, 0x08E8050C, 4},
    {0x08E80798, 0x08073121, 4},
    {0x08E807A0, 0x08073131, 4},
    {0x08E807B0, 0x08E80510, 4},
    {0x08E807BC, 0x08073121, 4},
    {0x08E807C4, 0x08073081, 4},
    {0x08E807F8, 0x08E80513, 4},
    {0x08E80804, 0x08073151, 4},
    {0x08E80808, 0x08073161, 4},
    {0x08E8080C, 0x08073171, 4},
    {0x08E8081C, 0x08E80514, 4},
    {0x08E80828, 0x08073151, 4},
    {0x08E8082C, 0x08073161, 4},
    {0x08E80830, 0x08073171, 4},
    {0x08E80840, 0x08E80515, 4},
    {0x08E8084C, 0x08073151, 4},
    {0x08E80850, 0x08073161, 4},
    {0x08E80854, 0x08073171, 4},
    {0x08E80864, 0x08E80516, 4},
    {0x08E80870, 0x08073151, 4},
    {0x08E80874, 0x08073161, 4},
    {0x08E80878, 0x08073171, 4},
    {0x08E80888, 0x08E80517, 4},
    {0x08E80894, 0x08073151, 4},
    {0x08E80898, 0x08073161, 4},
    {0x08E8089C, 0x08073171, 4},
    {0x08E808D0, 0x08E80518, 4},
    {0x08E808DC, 0x08073191, 4},
    {0x08E808E0, 0x080731A1, 4},
    {0x08E808E4, 0x080731B1, 4},
    {0x08E808EC, 0x080731C1, 4},
    {0x08E808F4, 0x08E80519, 4},
    {0x08E80900, 0x080731D1, 4},
    {0x08E80904, 0x080731E1, 4},
    {0x08E80908, 0x080731F1, 4},
    {0x08E80910, 0x08073201, 4},
    {0x08E80918, 0x08E8051A, 4},
    {0x08E80924, 0x080731D1, 4},
    {0x08E80928, 0x080731E1, 4},
    {0x08E8092C, 0x080731F1, 4},
    {0x08E80934, 0x08073201, 4},
    {0x08E8093C, 0x08E8051B, 4},
    {0x08E80948, 0x080731D1, 4},
    {0x08E8094C, 0x080731E1, 4},
    {0x08E80950, 0x080731F1, 4},
    {0x08E80958, 0x08073201, 4},
    {0x08E80960, 0x08E8051C, 4},
    {0x08E8096C, 0x080731D1, 4},
    {0x08E80970, 0x080731E1, 4},
    {0x08E80974, 0x080731F1, 4},
    {0x08E8097C, 0x08073201, 4},
    {0x08E80984, 0x08E8051D, 4},
    {0x08E80990, 0x080731D1, 4},
    {0x08E80994, 0x080731E1, 4},
    {0x08E80998, 0x080731F1, 4},
    {0x08E809A0, 0x08073201, 4},
    {0x0859D298, 0x08074001, 4},
    {0x0859D29C, 0x08074011, 4},
    {0x0859D2A4, 0x08074021, 4},
    {0x0859D2B0, 0x08074031, 4},
    {0x0859D2F8, 0x08074001, 4},
    {0x0859D2FC, 0x08074011, 4},
    {0x0859D304, 0x08074021, 4},
    {0x0859D310, 0x08074031, 4},
};
// The order and the length of these texts fix their addresses, and kMapUiWords holds those
// addresses as plain numbers. "Seize" takes 6 bytes from 0x08E80400, so the first "Attack" lies at
// 0x08E80406 and the second at 0x08E8040D. Lengthening, adding or removing a text shifts all that
// follow, and their label words must then change as well. Repeated and empty texts are kept apart
// because the rows point at separate copies.
const char* const kMapUiLabels[] = {
    "Seize",
    "Attack",
    "Attack",
    "Staff",
    "Ride",
    "Exit",
    "Play",
    "Dance",
    "Steal",
    "Summon",
    "Summon",
    "Pick",
    "Talk",
    "Support",
    "Visit",
    "Chest",
    "Door",
    "Armory",
    "Vendor",
    "Secret",
    "Arena",
    "Rescue",
    "Drop",
    "Take",
    "Give",
    "Item",
    "Trade",
    "Supply",
    "Wait",
    "Unit",
    "Status",
    "Guide",
    "Records",
    "Options",
    "Retreat",
    "Suspend",
    "End",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "Use",
    "Equip",
    "Trade",
    "Discard",
    "Yes",
    "No",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
// The first label word in kMapUiWords is this same number. The labels have the space up to the
// item list at 0x08E80600; the present ones end with the byte at 0x08E8051D, which leaves 226
// bytes for longer texts.
constexpr u32 kMapUiLabelBase = 0x08E80400;

// Works in two passes, first the label texts and then the words that point at them. The passes
// write to separate addresses, so the link between them is just the agreement of the running label
// address with the numbers in kMapUiWords; nothing checks it at run time.
void WriteMapUiRecords(u8* image) {
    u32 at = kMapUiLabelBase;
    // The loop variable is a copy of the pointer, so stepping it to the end of the text below does
    // not disturb the array.
    for (const char* label : kMapUiLabels) {
        PutString(image, at, label);
        while (*label++) at++;
        // The count above stops on the closing zero, and this step passes it. For "Seize" the
        // address goes from 0x08E80400 to 0x08E80405 and then to 0x08E80406. Without it the next
        // text would overwrite the zero and the two would read as one. An empty text moves the
        // address by this one byte alone.
        at++;
    }
    // The table need not be sorted, since a row carries its own address; it is in fact several
    // runs of rising addresses one after another.
    for (const CartWord& w : kMapUiWords) {
        if (w.size == 4) CartPut32(image, w.address, w.value);
        else image[w.address - kTestCartBase] = (u8)w.value;
    }
}

// The repair staff's item menu (its definition at the game's address, its five rows in the
// test cartridge's own area) and the repair selection, the heal selection's A; test-relocs.txt
// holds the rows of their callback words.
constexpr u32 kRepairMenuDef = 0x0859D064, kRepairMenuItems = 0x08E80A00, kRepairSelectInfo = 0x0859D3B8;
// kMapUiWords also writes to this selection, at +0, +4, +12 and +24. The word at +20 is left out
// there and is added by WriteRepairAndHealRecords, so the record is complete after both have run.
constexpr u32 kHealSelectInfo = 0x0859D298;
// Callback words as they are stored in the image. The first four also occur in kMapUiWords, so the
// repair records share those callbacks with other menus and selections. The 0x08075xxx words do
// not occur in that table. A changed value needs its row in test-relocs.txt changed with it.
enum : u32 {
    kWordItemMenuB = 0x08073001, kWordAutoHelpBoxSelect = 0x08073011, kWordItemMenuHelpBox = 0x08073141,
    kWordBackToUMCamWait = 0x08074031,
    kWordHealSelect = 0x08075001, kWordRepairUsability = 0x08075011, kWordRepairDraw = 0x08075021,
    kWordRepairSelect = 0x08075031, kWordRepairSwitchIn = 0x08075041, kWordRepairSelInit = 0x08075051,
    kWordRepairSelEnd = 0x08075061, kWordRepairSelSwitchIn = 0x08075071,
};

// Fills the gaps that kMapUiWords leaves: the menu definition's 36 bytes end exactly where that
// table's definition at 0x0859D088 begins, and the repair selection sits in the unused 32 bytes
// before 0x0859D3D8.
void WriteRepairAndHealRecords(u8* image) {
    // As a little-endian word these bytes are 0x000E0101, the same first word that kMapUiWords
    // gives the item menu at 0x0859D088.
    const u8 rect[4] = {1, 1, 14, 0};
    CartPutBytes(image, kRepairMenuDef, rect, 4);
    // The definition reaches its rows through this pointer, so kRepairMenuItems can move as long
    // as the loop below writes to the same constant.
    CartPut32(image, kRepairMenuDef + 8, kRepairMenuItems);
    CartPut32(image, kRepairMenuDef + 24, kWordItemMenuB);
    CartPut32(image, kRepairMenuDef + 28, kWordAutoHelpBoxSelect);
    CartPut32(image, kRepairMenuDef + 32, kWordItemMenuHelpBox);
    // The five rows are alike and get no label or help message here; they differ in position
    // alone. They take 180 bytes, up to 0x08E80AB4, and the 36 bytes after that must stay zero for
    // the end mark.
    for (u32 row = 0; row < 5; row++) {
        // The 36 is the row size that kItemSize names, and the two have to stay equal.
        const u32 at = kRepairMenuItems + 36 * row;
        CartPut32(image, at + 12, kWordRepairUsability);
        // Offset 16 is the one callback place that PutItem does not fill, so the rows of the test
        // menu have no draw callback while these do.
        CartPut32(image, at + 16, kWordRepairDraw);
        CartPut32(image, at + 20, kWordRepairSelect);
        CartPut32(image, at + 28, kWordRepairSwitchIn);
    }
    // Row 5 is the end mark: all zeros.
    CartPut32(image, kRepairSelectInfo + 0, kWordRepairSelInit);
    // The offsets are those of kTestCartSelectInfo: +0 init, +4 end, +12 switch-in, +16
    // switch-out, +20 select and +24 cancel. This selection gets no word at +16 or +20.
    CartPut32(image, kRepairSelectInfo + 4, kWordRepairSelEnd);
    CartPut32(image, kRepairSelectInfo + 12, kWordRepairSelSwitchIn);
    CartPut32(image, kRepairSelectInfo + 24, kWordBackToUMCamWait);
    // This is address 0x0859D2AC, which no row of kMapUiWords writes, so the result is the same
    // whichever of the two functions runs first.
    CartPut32(image, kHealSelectInfo + 20, kWordHealSelect);
}

}  // namespace

// Writes the test menu, the map interface's records and the sounds into an image that must already
// cover these addresses and be zero wherever an end mark is expected. Apart from the sound loop's
// running track address, the steps do not depend on one another's results.
void WriteTestCartMenus(u8* image) {
    // The labels lie 8 bytes apart, so a text here may have at most 7 characters before its
    // closing zero; "Hidden" uses 7 of its 8 bytes.
    PutString(image, kLabels, "First");
    PutString(image, kLabels + 8, "Hidden");
    PutString(image, kLabels + 16, "Last");
    // The three rows cover different cases: this one can be chosen but has no switch-in callback,
    // the second has the hidden availability word and no select callback, and the third has both
    // callbacks. Their override ids run 0x10, 0x11, 0x12, so the rows can be told apart.
    PutItem(image, 0, kLabels, 0x0123, 0x10, kTestCartWordItemUsable, kTestCartWordItemSelect, 0);
    PutItem(image, 1, kLabels + 8, 0, 0x11, kTestCartWordItemHidden, 0, 0);
    PutItem(image, 2, kLabels + 16, 0x0124, 0x12, kTestCartWordItemUsable, kTestCartWordItemSelect,
            kTestCartWordItemSwitchIn);
    // Item 3 is the end mark: all zeros.

    const u8 rect[4] = {1, 2, 7, 0};
    // Four single bytes at the start of the definition; the pointer words begin at +8, and the
    // word at +4 is not written.
    CartPutBytes(image, kTestCartMenuDef, rect, 4);
    // {address, word} of every pointer word of the two definitions.
    const u32 words[][2] = {
        {kTestCartMenuDef + 8, kTestCartMenuItems},
        {kTestCartMenuDef + 12, kTestCartWordMenuInit},
        {kTestCartMenuDef + 16, kTestCartWordMenuEnd},
        {kTestCartMenuDef + 24, kTestCartWordMenuB},
        {kTestCartMenuDef + 28, kTestCartWordMenuR},
        {kTestCartMenuDef + 32, kTestCartWordMenuHelpBox},
        {kTestCartSelectInfo + 0, kTestCartWordSelectInit},
        {kTestCartSelectInfo + 4, kTestCartWordSelectEnd},
        {kTestCartSelectInfo + 12, kTestCartWordSelectSwitchIn},
        {kTestCartSelectInfo + 16, kTestCartWordSelectSwitchOut},
        {kTestCartSelectInfo + 20, kTestCartWordSelectSelect},
        {kTestCartSelectInfo + 24, kTestCartWordSelectCancel},
    };
    // The pairs have distinct addresses, so their order is free. Places that the list skips, such
    // as +20 of the menu and +8 of the selection, keep the image's bytes.
    for (const auto& w : words) CartPut32(image, w[0], w[1]);
    WriteMapUiRecords(image);
    WriteRepairAndHealRecords(image);

    // Each sound a short blip on a square voice: {voice, first key, second key (0 none)}.
    // The first five are the menus' own cursor, select and cancel sounds; the others differ
    // in voice and pitch.
    static const u8 kBlips[kTestCartUiSongCount][3] = {
        {2, 84, 0},  {2, 79, 0},  {1, 76, 84}, {1, 79, 91}, {1, 72, 64}, {2, 88, 0},  {1, 67, 0},  {2, 74, 0},
        {1, 81, 0},  {2, 70, 77}, {1, 86, 0},  {2, 65, 0},  {1, 83, 88}, {2, 91, 0},  {1, 69, 0},  {2, 77, 0},
        {1, 74, 79}, {2, 62, 0},  {1, 90, 0},  {2, 72, 84}, {1, 64, 72}, {2, 96, 0}};
    // Tracks differ in length, so they are packed one after another behind this running address,
    // while the headers have a fixed size and are found by index.
    u32 track = kTestCartUiSongTracks;
    // The index i ties together the blip, the song number in kTestCartUiSongs, the header and the
    // value from TestCartUiSongRow. A new sound needs its entry at the same position in each; a
    // row missing from kBlips would compile as zeros and give voice 0 and key 0.
    for (int i = 0; i < kTestCartUiSongCount; i++) {
        // A header with one track is 12 bytes: four single bytes, the voices' address and the
        // track's address. A second track would need another pointer and so a larger step than 12.
        u32 header = kTestCartUiSongHeaders + 12u * (u32)i;
        u8 h[4] = {1, 0, 0, 0};   // one track, priority 0
        CartPutBytes(image, header, h, 4);
        CartPut32(image, header + 4, kSoundVoices);
        // Must come before the address is advanced at the loop's end, because this is where the
        // current sound's track is about to be written.
        CartPut32(image, header + 8, track);
        // The table is indexed by the song's number and not by i, so the sounds' numbers need not
        // be consecutive. Other rows of the song table are left alone.
        CartPut32(image, kSongTable + 8u * kTestCartUiSongs[i], header);
        // Only two bytes are stored; the last two of the 8-byte row are not touched.
        CartPut16(image, kSongTable + 8u * kTestCartUiSongs[i] + 4, (u16)TestCartUiSongRow(i));
        // Voice, volume, a note of 4 ticks (and a second of 6), the end.
        const u8* blip = kBlips[i];
        // In the GBA sound driver's track format 0xBD sets the voice and 0xBE the volume. 0xD3 is
        // a note of 4 ticks followed by its key and velocity, and 0x84 waits 4 ticks, so the note
        // is over before the next command is read.
        std::vector<u8> t = {0xBD, blip[0], 0xBE, 100, 0xD3, blip[1], 110, 0x84};
        // A zero key means no second note. For {1, 76, 84} key 76 sounds for 4 ticks and key 84
        // for 6 more, 10 in all; the wait 0x86 matches the note length 0xD5 and has to change
        // along with it.
        if (blip[2]) t.insert(t.end(), {0xD5, blip[2], 110, 0x86});
        // Ends the track; without it the driver would read on into the padding and the next
        // sound's bytes.
        t.push_back(0xB1);
        CartPutBytes(image, track, t.data(), (u32)t.size());
        // Rounds the length up to a multiple of four, so that a track starts on a word boundary if
        // the first one does. A single note makes 9 bytes and moves the address by 12; two notes
        // make 13 bytes and move it by 16.
        track += ((u32)t.size() + 3) & ~3u;
    }
}
