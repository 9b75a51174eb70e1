/*
 * Listens to the store's purchase event from start-up until the static reset and turns each
 * purchase into one custom analytics event, keeping no state of its own.
 */
#include "systems/analytics/analytics_handler.h"

#include "engine/core/startup_hooks.h"
#include "engine/platform/analytics.h"
#include "systems/inventory/item_data.h"
#include "systems/inventory/store_item_data.h"
#include "ui/store/ui_store.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "AnalyticsHandler",
                                          &AnalyticsHandler::Initialize);
const engine::StaticResetRegistrar g_reset("AnalyticsHandler", &AnalyticsHandler::Reset);
}  // namespace

void AnalyticsHandler::Initialize() {
    UI_Store::itemPurchasedEvent().AddListener(&AnalyticsHandler::ItemPurchased);
}

void AnalyticsHandler::ItemPurchased(StoreItemData* item, int quantity) {
    // Both the offer and its item data may be null; the purchase is then still reported, with an
    // empty id and its real quantity.
    const std::string id = item && item->itemData ? item->itemData->id : std::string();
    engine::Analytics::SendCustomEvent("item_purchased", {{"id", id}, {"amount", quantity}});
}

void AnalyticsHandler::Reset() {
    UI_Store::itemPurchasedEvent().RemoveListener(&AnalyticsHandler::ItemPurchased);
}
