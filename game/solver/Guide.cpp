#include "Guide.h"

#include "DiplomatGuide.h"
#include "DiplomatRules.h"
#include "FreeCellGuide.h"
#include "FreeCellRules.h"
#include "KlondikeGuide.h"
#include "KlondikeRules.h"
#include "MonteCarloGuide.h"
#include "MonteCarloRules.h"
#include "PyramidGuide.h"
#include "PyramidRules.h"
#include "SpiderGuide.h"
#include "SpiderRules.h"

namespace solver {

std::unique_ptr<const Guide> Guide::For(const model::Rules& rules) {
  if (dynamic_cast<const model::FreeCellRules*>(&rules)) return std::make_unique<FreeCellGuide>();
  if (dynamic_cast<const model::KlondikeRules*>(&rules)) return std::make_unique<KlondikeGuide>();
  if (dynamic_cast<const model::SpiderRules*>(&rules)) return std::make_unique<SpiderGuide>();
  if (dynamic_cast<const model::MonteCarloRules*>(&rules)) return std::make_unique<MonteCarloGuide>();
  if (dynamic_cast<const model::PyramidRules*>(&rules)) return std::make_unique<PyramidGuide>();
  if (dynamic_cast<const model::DiplomatRules*>(&rules)) return std::make_unique<DiplomatGuide>();
  return std::make_unique<Guide>();
}

}  // namespace solver
