// BitSet: membership, the room a set has, and members it never holds.
#include "lexer/bitset.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

using lexer::BitSet;

// Asks get for 0 to upTo only, so a negative member or one above upTo would go unnoticed here.
std::set<int> members(const BitSet& s, int upTo) {
    std::set<int> out;
    for (int i = 0; i <= upTo; ++i)
        if (s.get(i))
            out.insert(i);
    return out;
}

TEST(BitSet, holdsExactlyWhatWasSet) {
    BitSet s(9);
    EXPECT_EQ(members(s, 31), std::set<int>{});
    s.set(0);
    s.set(4);
    s.set(4);
    s.set(-1);
    EXPECT_EQ(members(s, 31), (std::set<int>{0, 4}));
    // Bits 0 and 4 give 1 + 16 = 0x11; setting 4 twice and setting -1 leave no trace.
    EXPECT_EQ(s.bitWords[0], 0x11U);
}

TEST(BitSet, negativeMembersAreNeverIn) {
    BitSet s(9);
    // Fills the whole word, so a negative index wrongly masked into it would find a set bit.
    for (int i = 0; i < 32; ++i)
        s.set(i);
    EXPECT_FALSE(s.get(-1));
    EXPECT_FALSE(s.get(-2147483647));
    EXPECT_FALSE(s.get(INT_MIN));
}

struct roomCase {
    int n;
    int words;
};

TEST(BitSet, roomGrowsByWholeWords) {
    // n is the highest member to hold: 31 still fits one 32-bit word, 32 needs a second, and -5
    // still gets one.
    for (const roomCase& c : {roomCase{0, 1}, {31, 1}, {32, 2}, {63, 2}, {64, 3}, {-5, 1}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(BitSet(c.n).wordCnt, c.words);
    }
    BitSet two(32);
    two.set(32);
    EXPECT_EQ(two.bitWords[0], 0U);
    EXPECT_EQ(two.bitWords[1], 1U);
}

TEST(BitSet, membersBeyondTheRoomAreIgnored) {
    BitSet s(9);
    s.set(32);
    s.set(INT_MAX);
    EXPECT_FALSE(s.get(32));
    EXPECT_FALSE(s.get(INT_MAX));
    // Had 32 wrapped round to bit 0, it would show here.
    EXPECT_EQ(s.bitWords[0], 0U);
}

}  // namespace
