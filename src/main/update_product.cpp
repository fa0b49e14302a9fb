// The product page's messages: the core acts on leaving, the tabs, the hero
// dots and the purchase flow, and hands the rest to the library and the
// simulator selection.
#include <variant>

#include "library/state.h"
#include "main/app_tasks.h"
#include "main/arms.h"
#include "main/helpers.h"

namespace {
namespace pm = product::pmsg;
}

Task handle(App& app, msg::Product m) {
  return std::visit(
      [&app](auto&& p) -> Task {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<P, pm::Back>) {
          return start_backdrop(app, std::nullopt);
        } else if constexpr (std::is_same_v<P, pm::SetMode>) {
          const std::uint8_t mode = static_cast<std::uint8_t>(p.mode);
          if (mode == app.product_view_mode) return Task::none();
          const Instant now = now_instant();
          app.mode_switch_anim = SwitchAnim{now, mode_switch_value(app, now), mode == 1 ? 1.0f : 0.0f};
          app.product_view_mode = mode;
          return Task::none();
        } else if constexpr (std::is_same_v<P, pm::SetSimulator>) {
          return app.update(msg::SetSimulator{p.fs2024 ? Simulator::fs2024 : Simulator::fs2020});
        } else if constexpr (std::is_same_v<P, pm::Library>) {
          return app.update(msg::Library{std::move(p.message)});
        } else if constexpr (std::is_same_v<P, pm::ShowHero>) {
          return gallery_show(app, p.index);
        } else if constexpr (std::is_same_v<P, pm::Buy>) {
          Task open = p.address.empty() ? Task::none() : open_url(std::move(p.address));
          app.purchase_watch.reset();
          if (app.open_product) app.purchase_watch = PurchaseWatch{app.open_product, std::nullopt};
          return open;
        } else {
          std::vector<Task> batch;
          if (app.purchase_watch) {
            app.purchase_watch->started = now_instant();
            ++app.recheck_generation;
            batch.push_back(delay(std::chrono::seconds(5), msg::AccountRecheck{app.recheck_generation}));
          }
          batch.push_back(account_refresh(app));
          return ui::batch<Message>(std::move(batch));
        }
      },
      std::move(m.message));
}

// Screenshot scripts show a page as the signed-out user sees it and back.
Task handle(App& app, msg::ToggleSignedIn) {
  app.library->owned_known = !app.library->owned_known;
  return Task::none();
}
