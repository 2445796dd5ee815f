// The appraisal database and the parameter database live in this layer.
namespace data {}
