#include "callcheck/deepstack.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace callcheck {

namespace {

// Probe texts repeat a unit at two depths: what one more repetition costs is
// the difference, whatever the check needs besides. Even the shallow one
// must reach below the frames of the meter's own reading.
constexpr int shallow = 16;
constexpr int deep = 48;
constexpr std::size_t probeStack = std::size_t{256} << 10;

// For what the probes do not exercise: allocating a long lexeme, the
// thread's own descriptor, and orders of frames no probe shows.
constexpr std::size_t headroom = std::size_t{16} << 10;

// Costs far above any build's, used only to skip the probes when even these
// leave the caller room; never to size a stack.
constexpr levelCosts generousCosts{std::size_t{32} << 10, 1024, (1U << levelChars.size()) - 1};

// unit repeated depth times, an operand, closing depth times.
std::string probeText(const std::string& unit, const char* closing, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += unit;
    text += 'a';
    for (int i = 0; i < depth; ++i)
        text += closing;
    return text;
}

// The bytes of stack one more repetition of unit takes; raises base to the
// most the shallow probe took.
std::size_t perRepetition(const probeCheck& check, const stackMeter& meter, const std::string& unit,
                          const char* closing, std::size_t& base) {
    const std::size_t low = check(meter, probeText(unit, closing, shallow));
    const std::size_t high = check(meter, probeText(unit, closing, deep));
    constexpr std::size_t span = deep - shallow;
    base = std::max(base, low);
    return high > low ? (high - low + span - 1) / span : 0;
}

// A parenthesis always opens a level. An operator opens one if a chain of it
// deepens, or if it adds to what a parenthesis costs when it stands inside
// one: a call the compiler turns into a jump along a chain may stay a call
// there.
levelCosts costsOf(const probeCheck& check, const stackMeter& meter) {
    std::size_t base = 0;
    const std::size_t open = perRepetition(check, meter, "(", ")", base);
    levelCosts costs{0, open, 1U};
    for (std::size_t k = 1; k < levelChars.size(); ++k) {
        const std::string op(1, levelChars[k]);
        const std::size_t chain = perRepetition(check, meter, "a" + op, "", base);
        const std::size_t inside = perRepetition(check, meter, "(a" + op, ")", base);
        const std::size_t cost = std::max(chain, inside > open ? inside - open : 0);
        if (cost > 0) {
            costs.opening |= 1U << k;
            costs.perLevel = std::max(costs.perLevel, cost);
        }
    }
    costs.base = base;
    return costs;
}

}  // namespace

// One thread for all the probes: starting one is dearer than a probe. Where
// no thread can be had (a limit on processes), the caller's own stack serves
// if it has the room.
int measureLevels(const probeCheck& check, levelCosts& costs, std::size_t room) {
    levelCosts measured;
    const auto measure = [&](const stackMeter& meter) {
        return meter.run([&] { measured = costsOf(check, meter); });
    };
    int rc = measure(stackMeter(probeStack));
    if (rc != 0 && room >= probeStack + headroom)
        rc = measure(stackMeter::onCaller(probeStack));
    if (rc == 0)
        costs = measured;
    return rc;
}

// The probes measure exactly what the levels of their own texts cost, in
// every build there is; the two margins are for what they cannot see. The
// quarter more a level is for an order of operators and parentheses that no
// probe nests, should a compiler ever give its frames another size; the
// headroom is for the frames around the levels that differ between a probe
// and the check (a long lexeme's allocation, the thread's descriptor). No
// build here needs either, so no test can show one missing; they cost a
// deep text a quarter more of address space, which is reserved, not touched.
std::size_t needFor(std::size_t levels, const levelCosts& costs) {
    return headroom + costs.base + levels * costs.perLevel / 4 * 5;
}

namespace {

// Sixteen bytes at a time: comparing with a character gives -1 in each byte
// that equals it, and subtracting that counts in byte-wide counters, which
// are emptied before they can overflow. A long text costs well under one
// instruction a byte for all five characters together.
using bytes16 = std::int8_t __attribute__((vector_size(16)));
constexpr std::size_t lanes = sizeof(bytes16);
constexpr std::size_t blocksPerFlush = 255;

void countBlocks(const char* text, std::size_t blocks, levelCounts& counts) {
    std::array<bytes16, levelChars.size()> acc{};
    for (std::size_t b = 0; b < blocks; ++b) {
        bytes16 chunk;
        std::memcpy(&chunk, text + b * lanes, lanes);
        for (std::size_t k = 0; k < levelChars.size(); ++k)
            acc[k] -= chunk == static_cast<std::int8_t>(levelChars[k]);
    }
    for (std::size_t k = 0; k < levelChars.size(); ++k)
        for (std::size_t lane = 0; lane < lanes; ++lane)
            counts[k] += static_cast<std::uint8_t>(acc[k][lane]);
}

}  // namespace

levelCounts countLevelChars(const char* text, std::size_t length) {
    levelCounts counts{};
    std::size_t done = 0;
    while (length - done >= lanes) {
        const std::size_t blocks = std::min((length - done) / lanes, blocksPerFlush);
        countBlocks(text + done, blocks, counts);
        done += blocks * lanes;
    }
    for (; done < length; ++done)
        for (std::size_t k = 0; k < levelChars.size(); ++k)
            counts[k] += text[done] == levelChars[k] ? 1 : 0;
    return counts;
}

std::size_t stackNeed(const levelCounts& counts, const levelCosts& costs) {
    std::size_t levels = 0;
    for (std::size_t k = 0; k < levelChars.size(); ++k)
        if ((costs.opening >> k & 1U) != 0)
            levels += counts[k];
    return needFor(levels, costs);
}

// Every byte of a short text may open a level and every level cost the
// generous amount: where the caller has room even then, nothing is counted
// or measured.
deepResult checkDeep(const char* text, std::size_t room, const std::function<int()>& run,
                     const probeCheck& probe) {
    deepResult r;
    const std::size_t length = std::strlen(text);
    r.stackBytes = needFor(length, generousCosts);
    if (r.stackBytes <= room) {
        r.result = run();
        return r;
    }
    const levelCounts counts = countLevelChars(text, length);
    r.stackBytes = stackNeed(counts, generousCosts);
    if (r.stackBytes > room) {
        levelCosts costs;
        r.measured = measureLevels(probe, costs, room) == 0;
        if (r.measured)
            r.stackBytes = stackNeed(counts, costs);
    }
    if (r.stackBytes <= room) {
        r.result = run();
        return r;
    }
    r.error = driver::runOnStack(r.stackBytes, [&] { r.result = run(); });
    return r;
}

}  // namespace callcheck
