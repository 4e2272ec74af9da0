#pragma once
// The event shop. For now a stub with the lobby's call: re-sending the ads-for-apples count counts.
namespace Ashgrove::Shop {

class ShopManager {
public:
    static ShopManager& Instance() {
        static ShopManager instance;
        return instance;
    }
    void RefreshOnChangeRVCount() { ++_refreshCount; }
    int RefreshCount() const { return _refreshCount; }

private:
    int _refreshCount = 0;
};

}  // namespace Ashgrove::Shop
