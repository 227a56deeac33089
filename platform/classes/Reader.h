#pragma once

#include "platform/classes/Filer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TObject;
class TComponent;
class TCollection;
class TStrings;
class TStream;
struct TPropInfo;

// Reads components from the binary component stream ("TPF0") into a root component:
// the root's children are created with the root as their owner, take their stored names,
// get the root's published fields of those names pointed at them, have their events bound
// to the root's published methods and their component references resolved among the
// root's components once the last child has been read.
class TReader {
public:
    explicit TReader(TStream& stream);
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    // Reads the signature and one stored object into root, then finishes (Loaded) every
    // object read, in the order read. On an error the child being read, with whatever was
    // created while reading it, is released; the children read before stay with root.
    void ReadRootComponent(TComponent& root);
    // Reads instance's properties, then its children; TComponent::ReadState calls it.
    void ReadData(TComponent& instance);

    // The stream's parts, for those that walk a stream without building objects. A value
    // of another type than the one asked for raises EReadError ("Invalid property value").
    void ReadSignature();
    TValueType NextValue();
    TValueType ReadValue();
    bool EndOfList();
    void ReadListBegin();
    void ReadListEnd();
    void ReadPrefix(TFilerFlags& flags, std::int64_t& childPos);
    std::int64_t ReadInteger();
    // The index a collection item may be stored with: an integer of any size, or none.
    std::optional<std::int64_t> ReadItemIndex();
    // A short string: a length byte, then the bytes as they stand.
    std::string ReadStr();
    // Any string kind, as UTF-8.
    std::string ReadString();
    // An identifier; False, True, nil and Null stand for their own value types.
    std::string ReadIdent();
    bool ReadBoolean();
    long double ReadFloat();
    float ReadSingle();
    double ReadDouble();
    double ReadDate();
    // The amount scaled by 10,000, as stored.
    std::int64_t ReadCurrency();
    std::vector<std::uint8_t> ReadBinary();
    // The member names of a vaSet value.
    std::vector<std::string> ReadSet();
    // One level deeper into the stream while the answer lives; beyond MaxFilerNesting,
    // EReadError (Invalid stream format).
    TFilerNesting Nest();

private:
    struct TFixup {
        TObject* Instance;
        const TPropInfo* Info;
        std::string ComponentName;
        std::string InstanceName;
        std::string PropName;
    };

    void ReadComponent();
    void ReadProperty(TObject& instance, const std::string& instanceName);
    void ReadPropValue(TObject& instance, const TPropInfo& info, const std::string& instanceName,
                       const std::string& propName);
    // Frees a child whose reading failed, and clears the root's field that points at it.
    void Release(TComponent* component);
    void ReadCollection(TCollection& collection, const std::string& path);
    void ReadStrings(TStrings& strings);
    void ResolveFixups();
    // Raises EReadError (Invalid property value).
    [[noreturn]] static void PropValueError();
    std::uint8_t ReadByte();
    std::size_t ReadLength(std::size_t unitSize);
    template <class T>
    T ReadLittleEndian();

    TStream& FStream;
    TComponent* FRoot = nullptr;
    TComponent* FParent = nullptr;
    std::vector<TComponent*> FLoaded;
    // The components this reading created, which a failure releases.
    std::vector<TComponent*> FCreated;
    std::vector<TFixup> FFixups;
    int FNesting = 0;
    bool FPropertyErrorRaised = false;
};

// Reads instance from the RCDATA resource named after its class, upper-cased ("TFORM1"):
// a form class's constructor calls it in its own body, once its members exist. Raises
// EResNotFound ("Resource %s not found") when the program has no such resource.
void InitInheritedComponent(TComponent& instance);
