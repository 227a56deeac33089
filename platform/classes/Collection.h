#pragma once

#include "platform/classes/Persistent.h"

#include <string>
#include <vector>

class TCollection;

// An entry of a collection: it joins its collection when created and leaves it when freed.
class TCollectionItem : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;
    TCollectionItem(const TCollectionItem&) = delete;
    TCollectionItem& operator=(const TCollectionItem&) = delete;

    TCollection* Collection() const { return FCollection; }
    // The position in the collection, from 0; -1 outside any collection.
    int Index() const;

    // What a designer shows for the entry; the default is the class name.
    virtual std::string GetDisplayName() const;
    TPersistent* GetOwner() const override;
    // The collection's path and the index in brackets: "Tallywatch1.Controls[0]".
    std::string GetNamePath() const override;

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
};

// An ordered list of entries of one entry class, which it creates, owns and frees.
class TCollection : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    using TItemFactory = TCollectionItem* (*)(TCollection& collection);

    explicit TCollection(TItemFactory createItem);
    ~TCollection() override;
    TCollection(const TCollection&) = delete;
    TCollection& operator=(const TCollection&) = delete;

    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError ("List index out of bounds (%d)") outside 0 .. Count() - 1.
    TCollectionItem* Items(int index) const;
    // Appends a new entry of the entry class.
    TCollectionItem* Add();
    // Frees the entry at index; the later entries move one place toward the front.
    void Delete(int index);
    void Clear();

    // The owner's path, ".", and the name of the owner's property that publishes this
    // collection; the class name when any of those is missing.
    std::string GetNamePath() const override;

private:
    friend class TCollectionItem;
    TItemFactory FCreateItem;
    std::vector<TCollectionItem*> FItems;
};

// The entry factory of TCollection for the entry class T.
template <class T>
TCollectionItem* ConstructItem(TCollection& collection)
{
    return new T(&collection);
}
