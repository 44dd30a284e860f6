/*
 * Builds an invented database from a few parameters: first the contacts, then sales that each
 * refer to one of them by ID, then the pick lists and the properties that record the parameters.
 * Random choices come from a SampleRandom passed by reference, so the order and number of draws
 * shape the result: one draw added, dropped or moved changes what follows in that stream. Such a
 * change needs a new GeneratorVersion, because builtWith() judges an existing database by its
 * stored properties alone.
 */
#include "SampleData.h"

#include "SampleRandom.h"

#include "host/LocalDateTime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace sampledata {

namespace {

// Changed whenever the generator's output changes, so that older sample databases are rebuilt.
constexpr std::string_view GeneratorVersion = "2";

constexpr std::array<std::string_view, 48> FirstNames{
    "Ann",    "Ben",     "Carla",  "David",  "Elena",  "Frank",  "Grace",  "Hugo",
    "Irene",  "James",   "Karen",  "Leo",    "Maria",  "Nathan", "Olivia", "Peter",
    "Rachel", "Samuel",  "Tara",   "Victor", "Wendy",  "Adam",   "Bianca", "Colin",
    "Diana",  "Edward",  "Fiona",  "George", "Helen",  "Ivan",   "Julia",  "Kevin",
    "Laura",  "Martin",  "Nina",   "Oscar",  "Paula",  "Robert", "Sofia",  "Thomas",
    "Ursula", "Vincent", "Amelia", "Brian",  "Chloe",  "Daniel", "Emma",   "Felix"};

constexpr std::array<std::string_view, 48> LastNames{
    "Lee",     "Adams",    "Baker",   "Carter",  "Dawson",  "Ellis",   "Fischer", "Garcia",
    "Hughes",  "Ingram",   "Jensen",  "Keller",  "Lambert", "Moreno",  "Novak",   "Owens",
    "Patel",   "Quinn",    "Russo",   "Schmidt", "Turner",  "Ulrich",  "Vargas",  "Walsh",
    "Young",   "Zimmer",   "Brennan", "Costa",   "Dubois",  "Egan",    "Foster",  "Grant",
    "Hale",    "Iverson",  "Jordan",  "Kowalski", "Lindqvist", "Murphy", "Nolan",  "Okafor",
    "Price",   "Reyes",    "Sato",    "Tanaka",  "Varga",   "Weber",   "Yilmaz",  "Byrne"};

// Each stem is joined with each kind, which gives 24 * 16 = 384 different company names, the upper
// limit for a sample.
constexpr std::array<std::string_view, 24> CompanyStems{
    "Alder",     "Bramble",    "Cobalt",    "Driftwood",  "Elmstead",  "Fenwick",
    "Granite",   "Hollowell",  "Ironbridge", "Juniper",   "Kestrel",   "Lakeside",
    "Marlow",    "Northgate",  "Oakridge",  "Pinecrest",  "Quarrydale", "Redfern",
    "Silverbrook", "Thornbury", "Upland",   "Valemont",   "Westbrook", "Yarrow"};

constexpr std::array<std::string_view, 16> CompanyKinds{
    "Logistics",   "Foods",          "Dental Group", "Engineering", "Realty",   "Consulting",
    "Manufacturing", "Print & Design", "Outfitters", "Medical Supply", "Builders", "Insurance",
    "Travel",      "Accounting",     "Hotels",       "Garden Centre"};

enum class Category { Licence, Support, Hardware, Service };

// The category selects the table of sale types, maxUnits is the largest quantity in one sale, and
// weight is the product's share relative to the other weights. These add up to 82, so a weight of
// 16 means about one sale in five.
struct Product {
    std::string_view name;
    Category category;
    double unitPrice;
    int maxUnits;
    int weight;
};

// Names fit in a short string, so that a million sales records need no text allocations.
constexpr std::array Products{
    Product{"Sales Suite", Category::Licence, 480, 40, 16},
    Product{"Sales Suite Pro", Category::Licence, 720, 40, 9},
    Product{"Analytics Pack", Category::Licence, 240, 40, 7},
    Product{"Mobile Access", Category::Licence, 120, 60, 8},
    Product{"Support Basic", Category::Support, 900, 1, 9},
    Product{"Support Premium", Category::Support, 2400, 1, 6},
    Product{"Starter Kit", Category::Hardware, 1350, 5, 6},
    Product{"Scanner Kit", Category::Hardware, 620, 12, 5},
    Product{"Kiosk Terminal", Category::Hardware, 2900, 4, 3},
    Product{"Training Day", Category::Service, 1100, 5, 6},
    Product{"Data Migration", Category::Service, 3500, 1, 3},
    Product{"Onboarding", Category::Service, 1800, 1, 4},
};

// Still in the product list, but no longer sold.
constexpr std::string_view RetiredProduct = "Legacy Terminal";

struct Weighted {
    std::string_view name;
    int weight;
};

// Stored as the database's list of types. A name used in the weighted tables below must also be
// here, or sales would carry a type that the list lacks.
constexpr std::array<std::string_view, 5> Types{"New business", "Upgrade", "Renewal", "Add-on",
                                                "Replacement"};

constexpr std::array LicenceTypes{Weighted{"New business", 40}, Weighted{"Upgrade", 25},
                                  Weighted{"Renewal", 25}, Weighted{"Add-on", 10}};
constexpr std::array SupportTypes{Weighted{"New business", 30}, Weighted{"Renewal", 60},
                                  Weighted{"Upgrade", 10}};
constexpr std::array HardwareTypes{Weighted{"New business", 60}, Weighted{"Replacement", 30},
                                   Weighted{"Add-on", 10}};
constexpr std::array ServiceTypes{Weighted{"New business", 70}, Weighted{"Add-on", 30}};

// A closed stage keeps its probability exactly; an open one may be adjusted by probabilityFor().
struct Stage {
    std::string_view name;
    int probability;
    int weight;
    bool closed;
};

// makeSale() recognizes lost deals by the name "Closed/Lost", so that name must change in both
// places.
constexpr std::array Stages{
    Stage{"Prospect", 10, 20, false},    Stage{"Qualified", 25, 20, false},
    Stage{"Proposal", 50, 18, false},    Stage{"Negotiation", 75, 12, false},
    Stage{"Closed/Won", 100, 18, true},  Stage{"Closed/Lost", 0, 12, true},
};

constexpr std::array<std::string_view, 8> Competitors{
    "Brackwell",    "Corvane Systems", "Dunmore Digital", "Feldway Apps",
    "Halvard Tech", "Mirelle Data",    "Oakhurst Soft",   "Quenby & Co"};

// Each entry is equally likely, so the four zeros leave half of the quoted sales without a
// discount.
constexpr double DiscountsPercent[] = {0, 0, 0, 0, 5, 10, 15, 20};

// Close dates fall in these two years.
constexpr int FirstCloseYear = 2025;
// Neither 2025 nor 2026 is a leap year, so offsets 0 to 729 run from 1 January 2025 to 31 December
// 2026.
constexpr int CloseDays = 730;

// Takes one draw and returns a reference into `items`, which must therefore outlive the result.
// The weights must add up to more than zero.
template <typename Items>
const auto& pickWeighted(SampleRandom& random, const Items& items)
{
    int total = 0;
    for (const auto& item : items)
        total += item.weight;
    // The ticket is used up weight by weight. In SupportTypes a ticket of 35 passes "New business"
    // (30), leaving 5, which is below 60 and selects "Renewal".
    int ticket = int(random.below(std::size_t(total)));
    for (const auto& item : items) {
        if (ticket < item.weight)
            return item;
        ticket -= item.weight;
    }
    // Not reached with positive weights, since the ticket is below their total; it gives every
    // path a return value.
    return items[0];
}

std::string_view pickType(SampleRandom& random, Category category)
{
    switch (category) {
    case Category::Licence:
        return pickWeighted(random, LicenceTypes).name;
    case Category::Support:
        return pickWeighted(random, SupportTypes).name;
    case Category::Hardware:
        return pickWeighted(random, HardwareTypes).name;
    case Category::Service:
        break;
    }
    return pickWeighted(random, ServiceTypes).name;
}

// A letter and the number in 11 digits: "C00000000042".
std::string recordId(char letter, std::uint64_t number)
{
    // Digits are written from the right over the zeros, so 42 puts '2' at index 11 and '4' at
    // index 10. A number of 12 digits would overwrite the letter at index 0, which is why
    // MaximumRecords ends at 11 digits.
    std::string id(12, '0');
    id[0] = letter;
    for (std::size_t place = 11; number != 0; --place, number /= 10)
        id[place] = char('0' + number % 10);
    return id;
}

// Independent streams for contacts and sales, so that the contacts stay the same when only the
// number of sales changes.
SampleRandom stream(std::uint64_t seed, std::uint64_t streamNumber)
{
    // The mixer's first output, not the combined value itself, seeds the stream, so that
    // neighbouring seeds and stream numbers start from widely separated states.
    SampleRandom mixer(seed ^ (streamNumber * 0xD1B54A32D192ED03ull));
    return SampleRandom(mixer.next());
}

template <typename Item>
void shuffle(SampleRandom& random, std::vector<Item>& items)
{
    // Fisher-Yates: each position from the end swaps with one at or before it, itself included.
    // The list must not be empty, because size() - 1 would wrap around.
    for (std::size_t i = items.size() - 1; i > 0; --i)
        std::swap(items[i], items[random.below(i + 1)]);
}

std::vector<std::string> companyNames(SampleRandom& random, std::uint64_t contacts)
{
    std::vector<std::string> names;
    for (const auto stem : CompanyStems)
        for (const auto kind : CompanyKinds)
            names.push_back(std::string(stem) + " " + std::string(kind));
    // Shuffling before the cut makes the kept names a random selection instead of the first few
    // stems. 300 contacts keep 100 names; the lower bound of 1 leaves something to pick for one or
    // two contacts.
    shuffle(random, names);
    // About three people per customer company.
    names.resize(std::clamp<std::size_t>(std::size_t(contacts / 3), 1, names.size()));
    return names;
}

// Every first and last name pair once, in a shuffled order: a few hundred contacts have no two
// people of the same name, as a real team's would not (larger samples repeat the order).
std::vector<std::string> personNames(SampleRandom& random)
{
    std::vector<std::string> names;
    names.reserve(FirstNames.size() * LastNames.size());
    for (const auto first : FirstNames)
        for (const auto last : LastNames)
            names.push_back(std::string(first) + " " + std::string(last));
    shuffle(random, names);
    return names;
}

std::vector<host::ContactRecord> makeContacts(SampleRandom& random, std::uint64_t count)
{
    const auto companies = companyNames(random, count);
    const auto names = personNames(random);
    std::vector<host::ContactRecord> contacts;
    contacts.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        host::ContactRecord contact;
        contact.id = recordId('C', i + 1);
        // There are 48 * 48 = 2304 names, so contact 2305 has the same name as contact 1 but its
        // own ID.
        contact.name = names[i % names.size()];
        // A few customers buy for themselves, not for a company.
        if (!random.chance(0.06))
            contact.company = random.pick(companies);
        contacts.push_back(std::move(contact));
    }
    return contacts;
}

// Chooses the contact of each sale: some contacts never bought anything, a few buy a lot.
class ContactChooser {
public:
    // Gives each contact a weight of 1, 2, 5 or 10, or 0 if it is inactive, and stores running
    // totals. There must be at least one contact, because choose() reads the last total.
    ContactChooser(SampleRandom& random, std::size_t contacts)
    {
        m_cumulativeWeight.reserve(contacts);
        double total = 0;
        for (std::size_t i = 0; i < contacts; ++i) {
            // A sole contact is always active, as every sale has to go to it.
            const bool active = contacts == 1 || !random.chance(0.15);
            // Drawn for inactive contacts too, so that being inactive does not shift the draws of
            // later contacts.
            const auto busy = double(random.below(4));
            total += active ? 1 + busy * busy : 0;
            m_cumulativeWeight.push_back(total);
        }
        if (total == 0)
            std::fill(m_cumulativeWeight.begin(), m_cumulativeWeight.end(), 1.0);
    }

    std::size_t choose(SampleRandom& random) const
    {
        // The ticket falls in the slice of one contact. Weights 2, 0, 5 give totals 2, 2, 7: a
        // ticket of 1.5 finds index 0 and a ticket of 2 finds index 2, so the weightless contact
        // is passed over.
        const double ticket = random.unit() * m_cumulativeWeight.back();
        const auto found =
            std::upper_bound(m_cumulativeWeight.begin(), m_cumulativeWeight.end(), ticket);
        // Keeps the index valid should the ticket equal the last total, for which upper_bound
        // returns the end.
        return std::min(std::size_t(found - m_cumulativeWeight.begin()),
                        m_cumulativeWeight.size() - 1);
    }

private:
    // Entry i is the sum of the weights up to and including contact i. It never decreases, as the
    // binary search requires.
    std::vector<double> m_cumulativeWeight;
};

// The stage's usual probability, now and then adjusted by the salesperson for open stages.
double probabilityFor(SampleRandom& random, const Stage& stage)
{
    if (stage.closed || random.chance(0.7))
        return stage.probability;
    constexpr int Adjustments[] = {-10, -5, 5, 10};
    // The limits keep open stages away from 0 and 100, which belong to closed ones: "Prospect" at
    // 10 lowered by 10 becomes 5, not 0.
    return std::clamp(stage.probability + random.pick(Adjustments), 5, 95);
}

double roundToCents(double amount)
{
    // List prices and discounts are whole numbers, so exact amounts have at most two decimals and
    // this removes only floating-point error.
    return std::round(amount * 100) / 100;
}

// Without a product the units stay unset, and half of those sales get an estimate from 1000 to
// 20000 in steps of 500.
void fillQuantities(SampleRandom& random, host::SaleRecord& sale, const Product* product)
{
    if (!product) {
        // No product chosen yet: at most a rough estimate of the deal.
        if (random.chance(0.5))
            sale.amount = double(random.between(2, 40) * 500);
        return;
    }
    // Squaring favours small orders: with maxUnits 40, a skew of 0.5 gives 1 + 10 = 11 units, so
    // half of the sales have 10 or fewer. As skew is below 1, the result never exceeds maxUnits.
    const double skew = random.unit();
    const int units = 1 + int(skew * skew * product->maxUnits);
    sale.units = units;
    if (random.chance(0.01))
        return; // not quoted yet
    const double discount = random.pick(DiscountsPercent);
    // 11 units at 480 with 10 percent off give 5280 * 90 / 100 = 4752.
    sale.amount = roundToCents(units * product->unitPrice * (100 - discount) / 100);
}

host::SaleRecord makeSale(SampleRandom& random, std::uint64_t number, const std::string& contact)
{
    host::SaleRecord sale;
    sale.id = recordId('S', number);
    sale.contact = contact;
    // A candidate is drawn even if the sale ends up without a product, because its category still
    // decides which types are plausible.
    const Product& candidate = pickWeighted(random, Products);
    const Product* product = random.chance(0.015) ? nullptr : &candidate;
    if (product)
        sale.product = std::string(product->name);
    if (!random.chance(0.03))
        sale.type = std::string(pickType(random, candidate.category));
    // Without a stage the probability stays unset too, and the sale counts as not lost below.
    const Stage* stage = random.chance(0.02) ? nullptr : &pickWeighted(random, Stages);
    if (stage) {
        sale.stage = std::string(stage->name);
        sale.probability = probabilityFor(random, *stage);
    }
    const bool lost = stage && stage->name == "Closed/Lost";
    // Lost deals name a competitor far more often than others.
    if (random.chance(lost ? 0.85 : 0.45))
        sale.competitor = std::string(random.pick(Competitors));
    fillQuantities(random, sale, product);
    if (!random.chance(0.02)) {
        const auto day = std::chrono::days(random.below(CloseDays));
        sale.close = host::makeDateTime(FirstCloseYear, 1, 1) + day;
    }
    return sale;
}

template <typename Names>
std::vector<std::string> texts(const Names& names)
{
    // The iterator constructor builds each string explicitly, which is needed because string_view
    // does not convert to std::string implicitly.
    return std::vector<std::string>(std::begin(names), std::end(names));
}

} // namespace

host::DatabaseContent SampleData::generate(const SampleParameters& parameters)
{
    // Checked before anything is built: sales need a contact to refer to, and larger counts would
    // not fit in the IDs. Zero sales are allowed.
    if (parameters.contacts == 0 || parameters.contacts > MaximumRecords
        || parameters.sales > MaximumRecords)
        throw std::invalid_argument("sample sizes out of range");

    host::DatabaseContent content;
    SampleRandom contactRandom = stream(parameters.seed, 1);
    content.contacts = makeContacts(contactRandom, parameters.contacts);

    SampleRandom saleRandom = stream(parameters.seed, 2);
    // The chooser draws from the sales stream before the first sale, so another number of contacts
    // changes the sales as well. Raising only the number of sales keeps the earlier ones and
    // appends more.
    const ContactChooser chooser(saleRandom, content.contacts.size());
    content.sales.reserve(parameters.sales);
    for (std::uint64_t i = 0; i < parameters.sales; ++i) {
        const auto& contact = content.contacts[chooser.choose(saleRandom)];
        content.sales.push_back(makeSale(saleRandom, i + 1, contact.id));
    }

    for (const auto& product : Products)
        content.products.emplace_back(product.name);
    // Only the list receives this name; makeSale() picks from Products, so no generated sale has
    // it.
    content.products.emplace_back(RetiredProduct);
    content.types = texts(Types);
    content.competitors = texts(Competitors);
    content.properties = propertiesFor(parameters);
    return content;
}

std::vector<std::pair<std::string, std::string>> SampleData::propertiesFor(
    const SampleParameters& parameters)
{
    return {{"sample.generator", std::string(GeneratorVersion)},
            {"sample.contacts", std::to_string(parameters.contacts)},
            {"sample.sales", std::to_string(parameters.sales)},
            {"sample.seed", std::to_string(parameters.seed)}};
}

// Each expected property must be present with exactly the same text; other properties are ignored.
// A database stored with 900 sales does not match a request for 1000, nor does one from another
// GeneratorVersion.
bool SampleData::builtWith(const std::map<std::string, std::string>& properties,
                           const SampleParameters& parameters)
{
    for (const auto& [key, value] : propertiesFor(parameters)) {
        const auto found = properties.find(key);
        if (found == properties.end() || found->second != value)
            return false;
    }
    return true;
}

} // namespace sampledata
