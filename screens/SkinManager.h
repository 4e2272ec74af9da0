#pragma once
// The skin catalogue. For now a stub: Init only counts.
namespace Ashgrove {

class SkinManager {
public:
    static void Init() { ++_initCount; }
    static int InitCount() { return _initCount; }

private:
    static inline int _initCount = 0;
};

}  // namespace Ashgrove
