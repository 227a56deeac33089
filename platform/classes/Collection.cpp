/*
 * Keeps a list of entries and each entry's link to it in step. An entry's constructor appends it
 * to FItems and its destructor takes it out, so Add, Delete and Clear only create or delete
 * entries and leave the list to them. Path names are built upward through the owners.
 */
#include "platform/classes/Collection.h"

#include "platform/classes/Format.h"

#include <algorithm>

const TClass TCollectionItem::Class{{.Name = "TCollectionItem", .Parent = &TPersistent::Class}};
const TClass TCollection::Class{{.Name = "TCollection", .Parent = &TPersistent::Class}};

TCollectionItem::TCollectionItem(TCollection* collection) : FCollection(collection)
{
    if (FCollection != nullptr)
        FCollection->FItems.push_back(this);
}

TCollectionItem::~TCollectionItem()
{
    if (FCollection != nullptr) {
        auto& items = FCollection->FItems;
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
    }
}

int TCollectionItem::Index() const
{
    if (FCollection == nullptr)
        return -1;
    const auto& items = FCollection->FItems;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

std::string TCollectionItem::GetDisplayName() const
{
    return std::string(ClassName());
}

TPersistent* TCollectionItem::GetOwner() const
{
    return FCollection;
}

std::string TCollectionItem::GetNamePath() const
{
    if (FCollection == nullptr)
        return std::string(ClassName());
    return Format("%s[%d]", {FCollection->GetNamePath(), Index()});
}

TCollection::TCollection(TItemFactory createItem) : FCreateItem(createItem) {}

TCollection::~TCollection()
{
    // The entries' destructors still reach into FItems, so they must run before the members go.
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(Format(ErrorTexts::ListIndexError, {index}));
    return FItems[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add()
{
    return FCreateItem(*this);
}

void TCollection::Delete(int index)
{
    // Items raises for a bad index before anything is deleted; the entry's own destructor closes
    // the gap.
    delete Items(index);
}

void TCollection::Clear()
{
    // The loop ends because each destructor shrinks FItems; going from the back moves no other
    // entry.
    while (!FItems.empty())
        delete FItems.back();
}

std::string TCollection::GetNamePath() const
{
    std::string result(ClassName());
    const TPersistent* owner = GetOwner();
    if (owner == nullptr)
        return result;
    std::string ownerPath = owner->GetNamePath();
    if (ownerPath.empty())
        return result;
    // The property is found by address: a collection held by Controls of Tallywatch1 yields
    // "Tallywatch1.Controls".
    for (const TPropInfo* info : owner->ClassType().AllProperties())
        if (info->Kind == TPropKind::Object && info->GetObject(*owner) == this)
            return ownerPath + "." + std::string(info->Name);
    return result;
}
