#pragma once
// One function per airport, each drawing its document and terrain recipe.
#include "author.h"

namespace author {

Site lfkj();
Site kbos();
Site kmdw();
Site kedw();
Site lxgb();
Site vhhh();
Site lowi();
Site pajn();
Site egll();
Site klax();
Site lfpm();
Site kjfk();
Site lfmn();
Site licj();
Site tncm();
Site nzqn();
Site sbgl();
Site ksfo();
Site rjtt();
Site kdca();

}  // namespace author
