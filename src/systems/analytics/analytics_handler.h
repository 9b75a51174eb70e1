#pragma once
// Sends one analytics event for every store purchase ("item_purchased": the offer's item id and
// the quantity).
class StoreItemData;

class AnalyticsHandler {
  public:
    // Start-up hook, before any scene.
    static void Initialize();
    static void ItemPurchased(StoreItemData* item, int quantity);
    static void Reset();
};
