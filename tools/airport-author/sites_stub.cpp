/*
 * Gives fifteen airports the same minimal site, with one runway and one short taxi line, differing
 * only in the code, which also serves as both names.
 */
#include "sites.h"
namespace author {
#define STUB(f, code)                                                                    \
  Site f() {                                                                             \
    Site s(code, code, code, 3000, 2000, 5, 1, 0, 0);                                    \
    s.runway("09", "27", 6000, 45, {0, 0}, 90);                                          \
    s.taxi("", {{0, 0}, {100, 0}});                                                      \
    s.game(1.0f, {0, 0}, 0, {0, 0}, 0, 400, 200, 4, std::nullopt, std::nullopt, {0, 0}); \
    return s;                                                                            \
  }
// The last five functions, nzqn to kdca, have the same names and signatures as those in
// sites_4.cpp, so linking both files into one program fails.
STUB(vhhh, "VHHH")
STUB(lowi, "LOWI") STUB(pajn, "PAJN") STUB(egll, "EGLL") STUB(klax, "KLAX") STUB(lfpm, "LFPM") STUB(kjfk, "KJFK")
    STUB(lfmn, "LFMN") STUB(licj, "LICJ") STUB(tncm, "TNCM") STUB(nzqn, "NZQN") STUB(sbgl, "SBGL") STUB(ksfo, "KSFO")
        STUB(rjtt, "RJTT") STUB(kdca, "KDCA")
}  // namespace author
