// Writes the benchmark instances: for each, an answer file, a valid
// contestant output (the cover made of one side of a bipartite graph) and an
// empty input file.
//
//   bench_generate <directory>
//
// makes <directory>/{small,realistic,realistic-doubled,large}/ with
// input.txt, output.txt and answer.txt in each. Everything comes from fixed
// seeds and a generator of our own, so every machine writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// SplitMix64: small, fast and the same everywhere.
constexpr std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    // A number from 1 to n.
    int upTo(int n)
    {
        state_ = mix(state_);
        return 1 + static_cast<int>(state_ % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t state_;
};

// Collects text and writes it to a file in large blocks.
class Writer {
public:
    explicit Writer(const std::filesystem::path& path) : file_(std::fopen(path.c_str(), "wb"))
    {
        if (file_ == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        text_.reserve(kBlock + 64);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer()
    {
        flush();
        if (std::fclose(file_) != 0) {
            std::perror("fclose");
            std::exit(1);
        }
    }

    void number(long long value)
    {
        text_ += std::to_string(value);
        if (text_.size() >= kBlock)
            flush();
    }
    void put(char c) { text_ += c; }
    void put(std::string_view s) { text_ += s; }

private:
    static constexpr std::size_t kBlock = 1 << 20;
    void flush()
    {
        if (std::fwrite(text_.data(), 1, text_.size(), file_) != text_.size()) {
            std::perror("fwrite");
            std::exit(1);
        }
        text_.clear();
    }
    std::FILE* file_;
    std::string text_;
};

void writeText(const std::filesystem::path& path, std::string_view text)
{
    Writer w(path);
    w.put(text);
}

// A graph on vertices 1..n whose edges all join [1, split] to
// [split + 1, n]. neighbours(v, emit) lists the neighbours of v in the
// order they are to be written; copies writes each list that many times
// over, so every edge is listed 2 * copies times in all.
struct Instance {
    int n = 0;
    int split = 0;
    int copies = 1;
    std::function<void(int, const std::function<void(int)>&)> neighbours;
    std::uint64_t weightSeed = 1;
};

void writeInstance(const std::filesystem::path& dir, const Instance& g)
{
    std::filesystem::create_directories(dir);
    writeText(dir / "input.txt", "");

    std::vector<int> weight(static_cast<std::size_t>(g.n) + 1);
    Random random(g.weightSeed);
    long long cost = 0;
    for (int v = 1; v <= g.n; ++v) {
        weight[static_cast<std::size_t>(v)] = random.upTo(1000);
        if (v <= g.split)
            cost += weight[static_cast<std::size_t>(v)];
    }

    {
        Writer answer(dir / "answer.txt");
        answer.number(cost);
        answer.put("\r\n");
        answer.number(g.n);
        answer.put("\r\n");
        for (int v = 1; v <= g.n; ++v) {
            for (int c = 0; c < g.copies; ++c)
                g.neighbours(v, [&](int u) {
                    answer.number(u);
                    answer.put(' ');
                });
            answer.put("0\r\n");
        }
        for (int v = 1; v <= g.n; ++v) {
            answer.number(weight[static_cast<std::size_t>(v)]);
            answer.put(v % 20 == 0 || v == g.n ? "\r\n" : " ");
        }
    }

    Writer output(dir / "output.txt");
    output.number(cost);
    output.put("\r\n");
    for (int v = 1; v <= g.split; ++v) {
        output.number(v);
        output.put(v % 20 == 0 || v == g.split ? "\r\n" : " ");
    }
}

// The complete bipartite graph between 1..half and half+1..2*half.
Instance completeBipartite(int half, int copies)
{
    Instance g;
    g.n = 2 * half;
    g.split = half;
    g.copies = copies;
    g.weightSeed = 1000;
    g.neighbours = [half](int v, const std::function<void(int)>& emit) {
        const int first = v <= half ? half + 1 : 1;
        for (int u = first; u < first + half; ++u)
            emit(u);
    };
    return g;
}

// A random bipartite graph: each pair across the two sides is an edge with
// probability numerator / 2^32, decided by a hash of the pair, so the lists
// of both ends agree without keeping the graph in memory.
Instance randomBipartite(int n, int split, std::uint64_t numerator)
{
    Instance g;
    g.n = n;
    g.split = split;
    g.weightSeed = 32767;
    g.neighbours = [n, split, numerator](int v, const std::function<void(int)>& emit) {
        const bool left = v <= split;
        const int first = left ? split + 1 : 1;
        const int last = left ? n : split;
        for (int u = first; u <= last; ++u) {
            const auto a = static_cast<std::uint64_t>(left ? v : u);
            const auto b = static_cast<std::uint64_t>(left ? u : v);
            if ((mix((a << 16) | b) >> 32) < numerator)
                emit(u);
        }
    };
    return g;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];

    const std::filesystem::path small = root / "small";
    std::filesystem::create_directories(small);
    writeText(small / "input.txt", "");
    writeText(small / "answer.txt", "3\r\n2\r\n2 0\r\n1 0\r\n3 4\r\n");
    writeText(small / "output.txt", "3\r\n1\r\n");

    // 500 * 500 edges, each listed from both ends: 500,000 neighbours.
    writeInstance(root / "realistic", completeBipartite(500, 1));
    // The same graph with every list written twice: 1,000,000 neighbours.
    writeInstance(root / "realistic-doubled", completeBipartite(500, 2));
    // 16384 + 16383 vertices, an edge with probability about 0.0328:
    // about 8.8 million edges, 17.6 million listed neighbours.
    writeInstance(root / "large", randomBipartite(32767, 16384, 140'800'000));
    return 0;
}
