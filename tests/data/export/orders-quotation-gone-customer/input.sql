insert into Customers (CustomerID, FullName, CompanyName) values (1, 'Cy Cole', 'Cole Ltd');
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost,
  Quote, QuoteNumber, QuoteDate, QuoteProbability)
values (1, 1, '', 46090, '$', 0, 1, 'Q-00003', 46090, 75);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost, OrderPaid, OrderPaidDate)
values (2, 1, 'W-00020', 46091, '$', 1234567.891, 1, 46092);
insert into Quillmark (OrderID, CustomerID, InternalOrderNo, OrderCreationDate, OrderCurrency, DeliveryCost)
values (3, 99, 'W-00030', 46092, '$', 0);
insert into Tasks (OrderID, TaskShort, TaskLong, CreatedDate, Completed) values (3, 'Gone', 'Its customer has gone', 46092, 0);
