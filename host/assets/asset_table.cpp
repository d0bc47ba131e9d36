#include "assets/embedded_assets.hpp"

#include <array>
#include <brotli/decode.h>
#include <memory>

namespace dorven::assets {

namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// Streams the decompression: the table stores no plain size, and the largest asset (the PDF
// library) is over a megabyte, so the output grows by chunks instead of being guessed.
std::optional<std::string> decompress(std::span<unsigned char const> compressed) {
    std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder{
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)};
    if (!decoder)
        return std::nullopt;
    std::string plain;
    std::array<std::uint8_t, std::size_t{64} * 1024> chunk{};
    std::size_t available_in = compressed.size();
    std::uint8_t const* next_in = compressed.data();
    for (;;) {
        std::size_t available_out = chunk.size();
        std::uint8_t* next_out = chunk.data();
        auto const state = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in,
                                                         &available_out, &next_out, nullptr);
        plain.append(reinterpret_cast<char const*>(chunk.data()), chunk.size() - available_out);
        if (state == BROTLI_DECODER_RESULT_SUCCESS)
            return plain;
        if (state == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT)
            continue;
        // An error, or a truncated stream that needs more input than the table holds.
        return std::nullopt;
    }
}

} // namespace

AssetTable::AssetTable(std::span<EmbeddedAsset const> assets) : m_assets(assets) {}

bool AssetTable::contains(std::string_view key) const {
    for (auto const& asset : m_assets)
        if (asset.key == key)
            return true;
    return false;
}

std::optional<std::string> AssetTable::read(std::string_view key) const {
    for (auto const& asset : m_assets)
        if (asset.key == key)
            return decompress(asset.brotli);
    return std::nullopt;
}

} // namespace dorven::assets
