#include "sites.h"

namespace author {

// In the order of the game's airport list.
std::vector<SiteBuilder> all_sites() {
  return {lfkj, kbos, kmdw, kedw, lxgb, vhhh, lowi, pajn, egll, klax,
          lfpm, kjfk, lfmn, licj, tncm, nzqn, sbgl, ksfo, rjtt, kdca};
}

}  // namespace author
